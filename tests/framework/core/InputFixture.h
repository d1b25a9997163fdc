#pragma once

#include "framework/core/RegisterCoreTypes.h"

#include "engine/camera/CameraTypes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ResourceLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/PointerDispatcher.h"
#include "engine/ui/UiTypes.h"
#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace test {

/// A World with what pointer input goes through (a screen, input, the UI's pointer dispatch, physics) and a
/// content folder of its own, made fresh per test: scenes written by the test, and the touch-stick template of
/// the real content. Scenes load through a SceneManager, so the managers hear of every load.
class InputFixture : public WorldFixture {
protected:
    InputFixture()
        : content(std::filesystem::temp_directory_path() /
                  ("tavrin-input-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        Tavrin::RegisterCoreTypes();
        eng::RegisterUiTypes();
        eng::RegisterCameraTypes();
        eng::RegisterPhysicsTypes();
        std::filesystem::remove_all(content);
        std::filesystem::create_directories(content / "scenes");
        Copy("Tavrin/Input/TouchStick.json");
        W().SetService(&screen);
        W().SetService(&resources);
    }
    ~InputFixture() override {
        W().SetService<eng::ResourceLoader>(nullptr);
        W().SetService<eng::Screen>(nullptr);
        std::filesystem::remove_all(content);
    }

    /// Copies a resource file of the real content folder into this one.
    void Copy(const std::string& resource) {
        const std::filesystem::path to = content / "res" / resource;
        std::filesystem::create_directories(to.parent_path());
        std::filesystem::copy_file(std::filesystem::path("content/res") / resource, to);
    }
    /// Writes a file of this content folder (a path below it).
    void Write(const std::string& path, const std::string& text) {
        const std::filesystem::path file = content / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    /// Writes scenes/NAME.json with `objects` (the JSON array's members) and loads it in place of the others.
    ::testing::AssertionResult LoadScene(const std::string& name, const std::string& objects) {
        Write("scenes/" + name + ".json", R"({"objects": [)" + objects + "]}");
        eng::LogCapture log(W().GetLog());
        if (scenes.LoadScene(name)) return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure() << "scene " << name << " did not load:";
        for (const eng::LogEntry& e : log.Entries())
            failure << "\n  " << e.text;
        return failure;
    }

    /// A touch or mouse event queued for the next frame; `at` in input pixels (top-left origin).
    void Pointer(eng::PointerKind kind, eng::Vector2 at, int finger) {
        input.QueueEvent(eng::InputEvent::Pointer(kind, at, finger));
    }

    std::filesystem::path content;
    eng::Screen screen{1280, 720};
    eng::Input input{W()};
    eng::PointerDispatcher pointers{W()};
    eng::PhysicsWorld physics{W()};
    eng::ResourceLoader resources{content};
    eng::SceneManager scenes{W(), resources};
};

} // namespace test
