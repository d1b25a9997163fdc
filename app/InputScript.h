#pragma once

#include "engine/input/InputEvent.h"
#include "engine/input/Key.h"
#include "engine/math/Vector2.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Input;
class World;
} // namespace eng

namespace app {

/// One line of an input script, checked for shape when the file is read.
struct ScriptAction {
    enum class Type {
        Pointer,     ///< {"pointer":"down|up|move","x":..,"y":..[,"id":FINGER]}
        Key,         ///< {"key":"Space","state":"down|up"}
        Press,       ///< {"press":"NAME"}: down and up on the UI object's centre
        Slider,      ///< {"slider":"NAME","value":V}: drag the handle to V's place on the track
        Stick,       ///< {"stick":"NAME","x":..,"y":..}: hold the stick at a deflection (x right, y up)
        StickRelease ///< {"stick":"NAME","release":true}
    };

    Type type = Type::Pointer;
    int line = 0;            ///< 1-based line in the file
    std::uint64_t frame = 1; ///< the frame it is applied at, in the Input phase
    eng::PointerKind pointer = eng::PointerKind::Move;
    int pointerId = eng::MOUSE_POINTER; ///< MOUSE_POINTER, or the touch's finger id
    eng::Vector2 position;              ///< a pointer line's pixels (top-left origin), or a stick's deflection
    eng::Key key = eng::Key::None;
    bool down = false;
    std::string widget; ///< the UI object's name, for Press, Slider and Stick lines
    float value = 0.0f; ///< a slider's value
};

/// Finger ids of explicit touch lines are below this; gestures on UI objects use ids from here upwards.
inline constexpr int GESTURE_FINGER_BASE = 1000;

/// An input script: JSON lines in non-decreasing frame order (frame >= 1); blank lines are skipped.
struct InputScript {
    std::vector<ScriptAction> actions;

    /// Parses a script. On a malformed line returns none and sets `error` to "NAME:LINE: what".
    static std::optional<InputScript> Parse(std::string_view text, std::string_view name, std::string& error);
    /// Reads and parses a file, naming it as given; a file that cannot be read gives "NAME: cannot read".
    static std::optional<InputScript> Load(const std::filesystem::path& file, std::string& error);
};

/// Plays a script into an Input through the same queue devices use: each frame's lines are queued at the start
/// of that frame's Input phase, in file order. Lines on UI objects are resolved through the Input's widget
/// locator when applied; an unknown name logs "input: no UI object named 'X'" and the line is skipped.
/// Gestures act as touches (finger ids from GESTURE_FINGER_BASE), so a held stick and a press do not interfere.
class InputScriptPlayer {
public:
    /// Starts playing; `world` and `input` must outlive the player.
    InputScriptPlayer(eng::World& world, eng::Input& input, InputScript script);
    ~InputScriptPlayer();
    InputScriptPlayer(const InputScriptPlayer&) = delete;
    InputScriptPlayer& operator=(const InputScriptPlayer&) = delete;

    /// Whether every line has been applied.
    bool Finished() const { return next_ >= script_.actions.size(); }
    /// Applies one line now, as if the script held it for this frame (a bot's hands). Call it during the Input
    /// phase, from an input source.
    void Apply(const ScriptAction& a);

private:
    struct HeldStick {
        int finger;
        eng::Vector2 position;
    };

    void Feed();
    void Queue(eng::PointerKind kind, eng::Vector2 position, int finger);
    int FreeFinger() const;

    eng::World& world_;
    eng::Input& input_;
    InputScript script_;
    std::size_t next_ = 0;
    int source_ = 0;
    std::map<std::string, HeldStick, std::less<>> sticks_;
};

} // namespace app
