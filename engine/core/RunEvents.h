#pragma once

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/math/Vector2.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace eng {

class AudioClip;
class AudioSource;
class Camera;
class Component;
class Scene;
class SceneObject;
enum class LoadSceneMode;

/// A value an animator parameter took: bools and triggers as bool, floats, integers.
using AnimatorValue = std::variant<bool, float, std::int32_t>;

/// What happens in a run, as one multicast event per happening: subsystems raise them as things happen, and any
/// number of observers (the trace, tests, counters) subscribe. Owned by the World, so a fresh World starts with
/// no subscribers; a subscriber that lives shorter than the World removes itself with the id Add returned.
///
/// Events are raised synchronously, inside the call that made the change, in the order things happen. A listener
/// must not restructure the World (destroy, load scenes) from inside one; it may add and remove listeners.
struct RunEvents {
    /// Every line written to the World's log, after its echo.
    Event<LogLevel, std::string_view> logWritten;
    /// A root object or clone made at run time; objects a scene load builds (while activation is held) are not
    /// reported one by one.
    Event<SceneObject&> objectCreated;
    /// Destroy was called on the object (not reported for its descendants), before it is marked.
    Event<SceneObject&> objectDestroyed;
    /// The object's own active flag changed (not while activation is held).
    Event<SceneObject&, bool> activeChanged;
    /// The time scale took a new value.
    Event<float> timeScaleChanged;
    /// The run was paused (true) or resumed (false): World::SetPaused.
    Event<bool> pausedChanged;

    /// A scene finished loading (single or additive).
    Event<Scene&, LoadSceneMode> sceneLoaded;
    /// A scene is being unloaded; its objects still exist.
    Event<Scene&> sceneUnloaded;
    /// A preference was written: its key and the value's text form.
    Event<std::string_view, std::string_view> preferenceWritten;

    /// The camera shown changed (null: none), whenever the choice changes, never when it stays.
    Event<Camera*> cameraShown;
    /// The object whose view is shown changed (null: none); decided once per frame, after the camera rig.
    Event<SceneObject*> viewChanged;
    /// The shown camera's field of view (degrees) differs from the one last reported; raised right after
    /// viewChanged when both change in a frame.
    Event<float> fieldOfViewChanged;

    /// A voice started on a source: its clip (null when none) and whether it is a one-shot rather than the
    /// source's main voice.
    Event<const AudioSource&, const AudioClip*, bool> soundStarted;
    /// A voice stopped: Stop, the end of a non-looping clip, or the source switched off or destroyed.
    Event<const AudioSource&, const AudioClip*, bool> soundStopped;
    /// An animator parameter took a value different from the one it held: the animator, the parameter's name
    /// and its new value. A trigger reads true when set and false when reset.
    Event<Component&, std::string_view, AnimatorValue> animatorParameterChanged;

    /// A named event dispatched on the framework's bus: its normalised name and invoker (may be null), before
    /// any of its listeners runs.
    Event<std::string_view, SceneObject*> namedEventDispatched;
    /// A global variable of the framework was written, after its own change listeners ran.
    Event<std::string_view> globalVariableChanged;
    /// A UI text widget that shows live values (a variable's, say) took a new text: the widget and its text.
    Event<Component&, std::string_view> uiTextChanged;
    /// The framework's on-screen touch stick took a new direction (x right, y up, each -1..1): the stick and it.
    Event<Component&, Vector2> touchStickMoved;
    /// The framework's save of a numbered profile landed in the storage: the profile.
    Event<std::int32_t> gameSaved;
    /// The framework's load of a numbered profile completed: the profile.
    Event<std::int32_t> gameLoaded;
};

/// Listeners added to events through it, removed together when it is cleared or destroyed: for an observer that
/// lives shorter than the events it listens to. The events must outlive it.
class Subscriptions {
public:
    Subscriptions() = default;
    ~Subscriptions() { Clear(); }
    Subscriptions(const Subscriptions&) = delete;
    Subscriptions& operator=(const Subscriptions&) = delete;

    /// Adds `listener` to `event` until Clear.
    template <class... A, class F> void Add(Event<A...>& event, F&& listener) {
        const int id = event.Add(std::forward<F>(listener));
        removers_.push_back([&event, id] { event.Remove(id); });
    }
    /// Removes every listener added, in reverse order.
    void Clear() {
        while (!removers_.empty()) {
            removers_.back()();
            removers_.pop_back();
        }
    }

private:
    std::vector<std::function<void()>> removers_;
};

} // namespace eng
