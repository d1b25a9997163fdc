#pragma once

#include "game/RegisterGameTypes.h"

#include "framework/core/EventDispatchManager.h"
#include "framework/variables/VariablesManager.h"

#include "engine/audio/AudioAssetLoader.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/ResourceLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/PointerDispatcher.h"
#include "tests/support/WorldFixture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace test {

/// A World with every service the game's components use, as the application makes them: a 1280 x 720 screen,
/// input with the UI pointer dispatcher, cameras, physics, audio (recording), the content folder's resources and
/// scenes, and a preference store in memory. Every type is registered. What the game publishes is written to
/// `journal` as it happens, one line each:
///   "event NAME PATH"        a named event and its invoker's path ("-" for none)
///   "var NAME VALUE"         a global variable changed ("-" for no value)
///   "pref KEY VALUE"         a preference written
///   "active PATH true|false" an object's own active flag changed
///   "audio KIND CLIP PATH"   a voice started or stopped ("play", "stop", "oneshot"...)
/// Tests run from the repository root, where the content folder is.
class GameFixture : public WorldFixture {
protected:
    GameFixture() {
        RegisterGameTypes();
        W().SetService(&screen);
        W().SetService(&resources);
        eng::RegisterAudioAssetLoader(resources);
        W().SetService(prefs.get());
        audio.SetBackend(std::make_unique<JournalBackend>(journal));
        observers.Add(prefs->written, [this](std::string_view key, std::string_view value) {
            journal.push_back(fmt::format("pref {} {}", key, value));
        });
        eng::RunEvents& events = W().Events();
        observers.Add(events.namedEventDispatched, [this](std::string_view name, eng::SceneObject* invoker) {
            journal.push_back(fmt::format("event {} {}", name, invoker ? invoker->Path() : "-"));
        });
        observers.Add(events.globalVariableChanged, [this](std::string_view name) {
            const auto text = Tavrin::Variables::VariablesManager::GetGlobal(name).ToText();
            journal.push_back(fmt::format("var {} {}", name, text ? *text : "-"));
        });
        observers.Add(events.activeChanged, [this](eng::SceneObject& o, bool active) {
            journal.push_back(fmt::format("active {} {}", o.Path(), active));
        });
    }
    ~GameFixture() override {
        // The observers write into members that go before the World does.
        observers.Clear();
        W().SetService<eng::PreferenceStore>(nullptr);
        W().SetService<eng::ResourceLoader>(nullptr);
        W().SetService<eng::Screen>(nullptr);
    }

    /// Loads content/scenes/NAME.json in place of whatever is loaded; a failure carries the errors logged.
    ::testing::AssertionResult Load(std::string_view scene) {
        eng::LogCapture log(W().GetLog());
        if (scenes.LoadScene(scene)) return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure() << "scene " << scene << " did not load:";
        for (const eng::LogEntry& e : log.Entries())
            failure << "\n  " << e.text;
        return failure;
    }

    /// The object at `path` ("Zombies/Zombie1/Body") in the loaded scenes, inactive ones included; null if none.
    eng::SceneObject* Find(std::string_view path) const {
        const std::size_t slash = path.find('/');
        const std::string_view root = path.substr(0, slash);
        for (const auto& scene : world->Scenes())
            for (eng::SceneObject* o : scene->Roots()) {
                if (o->Name() != root) continue;
                if (slash == std::string_view::npos) return o;
                if (eng::Transform* t = o->GetTransform().Find(path.substr(slash + 1))) return &t->Object();
            }
        return nullptr;
    }
    /// The same, failing the test when there is no such object.
    eng::SceneObject& Get(std::string_view path) const {
        eng::SceneObject* o = Find(path);
        EXPECT_NE(o, nullptr) << "no object " << path;
        if (o == nullptr) throw std::runtime_error("no object " + std::string(path));
        return *o;
    }

    /// A tap on the UI object of that name: a touch down and up on its centre in the next frame's input, as an
    /// input script's press line makes it.
    void Press(std::string_view widget, int finger = 1000) {
        const auto info = input.LocateWidget(widget);
        ASSERT_TRUE(info.has_value()) << "no UI object named " << widget;
        const eng::Vector2 at = eng::WidgetCentre(*info);
        input.QueueEvent(eng::InputEvent::Pointer(eng::PointerKind::Down, at, finger));
        input.QueueEvent(eng::InputEvent::Pointer(eng::PointerKind::Up, at, finger));
    }
    /// A drag of the slider of that name from its handle to `value`'s place on its track, in the next frame.
    void Slide(std::string_view widget, float value, int finger = 1001) {
        const auto info = input.LocateWidget(widget);
        ASSERT_TRUE(info.has_value()) << "no UI object named " << widget;
        const eng::Vector2 from = eng::SliderPoint(*info, info->value);
        const eng::Vector2 to = eng::SliderPoint(*info, value);
        input.QueueEvent(eng::InputEvent::Pointer(eng::PointerKind::Down, from, finger));
        input.QueueEvent(eng::InputEvent::Pointer(eng::PointerKind::Move, to, finger));
        input.QueueEvent(eng::InputEvent::Pointer(eng::PointerKind::Up, to, finger));
    }

    /// A global Number variable as a float (a TypeError for anything else).
    static float Number(std::string_view name) {
        return Tavrin::Variables::VariablesManager::GetGlobal(name).As<float>();
    }
    static void SetGlobal(std::string_view name, const Tavrin::Variables::Boxed& value) {
        Tavrin::Variables::VariablesManager::SetGlobal(name, value);
    }

    /// The journal so far, emptied.
    std::vector<std::string> TakeJournal() { return std::exchange(journal, {}); }
    /// The lines of the journal that start with `prefix`, emptying it.
    std::vector<std::string> TakeJournal(std::string_view prefix) {
        std::vector<std::string> out;
        for (std::string& line : TakeJournal())
            if (std::string_view(line).substr(0, prefix.size()) == prefix) out.push_back(std::move(line));
        return out;
    }

    /// Records voice events into the journal.
    class JournalBackend final : public eng::AudioBackend {
    public:
        explicit JournalBackend(std::vector<std::string>& lines) : lines_(lines) {}
        void OnVoiceEvent(eng::AudioEventKind kind, const eng::Voice& voice, const eng::AudioSource& source) override {
            lines_.push_back(fmt::format("audio {} {} {}", eng::AudioEventKindName(kind),
                                         voice.clip ? voice.clip->Name() : "-", source.Object().Path()));
        }
        void OnFrame(std::span<const eng::Voice>, const eng::ListenerPose&) override {}

    private:
        std::vector<std::string>& lines_;
    };

    std::vector<std::string> journal;
    eng::Subscriptions observers;
    eng::Screen screen{1280, 720};
    eng::Input input{W()};
    eng::PointerDispatcher pointers{W()};
    eng::CameraRegistry cameras{W()};
    eng::PhysicsWorld physics{W()};
    eng::AudioSystem audio{W()};
    eng::ResourceLoader resources{"content"};
    eng::SceneManager scenes{W(), resources};
    std::unique_ptr<eng::PreferenceStore> prefs = eng::PreferenceStore::InMemory(W().GetLog());
};

} // namespace test
