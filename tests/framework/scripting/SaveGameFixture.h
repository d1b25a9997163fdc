#pragma once

#include "framework/scripting/RegisterScriptingTypes.h"

#include "framework/variables/GlobalVariablesManager.h"

#include "framework/core/SaveLoadManager.h"

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/EngineTypes.h"
#include "engine/scene/ResourceLoader.h"
#include "engine/scene/SceneManager.h"

#include "tests/support/WorldFixture.h"

#include <memory>
#include <string>
#include <string_view>

namespace test {

/// A World over tests/framework/scripting/fixtures/<root> ("saves" saves the open scenes, "saves-flat" does not):
/// its scenes, global variables and storage provider, a preference store that outlives the World (Restart makes
/// a new World over it, as a new run of the game would), a fixed clock and a log capture.
class SaveGameFixture : public WorldFixture {
protected:
    explicit SaveGameFixture(std::string root = "saves") : root_(std::move(root)) {
        eng::RegisterEngineTypes();
        Tavrin::RegisterScriptingTypes();
        store = eng::PreferenceStore::InMemory(W().GetLog());
        Attach();
    }
    ~SaveGameFixture() override { Detach(); }

    /// A new World over the same store, as the next run of the game.
    void Restart() {
        Detach();
        world = std::make_unique<eng::World>();
        world->GetLog().SetEcho(false);
        Attach();
    }

    /// Makes the managers as the game's start does (once its first scene is there).
    void StartManagers() {
        Tavrin::Core::SaveLoadManager::InitializeOnLoad();
        Tavrin::Variables::GlobalVariablesManager::InitializeOnLoad();
    }

    Tavrin::Core::SaveLoadManager& Manager() { return *Tavrin::Core::SaveLoadManager::Instance(); }
    eng::SceneManager& Scenes() { return *scenes; }

    /// The first active object of that name; fails the test when there is none.
    eng::SceneObject& Find(std::string_view name) {
        eng::SceneObject* object = W().FindObject(name);
        if (object == nullptr) throw std::runtime_error("no object named " + std::string(name));
        return *object;
    }

    /// Log lines at `level` that contain `text`.
    int Logged(eng::LogLevel level, std::string_view text) const {
        int n = 0;
        for (const eng::LogEntry& e : log->Entries())
            if (e.level == level && e.text.find(text) != std::string::npos) ++n;
        return n;
    }
    int Errors() const { return log->Count(eng::LogLevel::Error); }

    std::unique_ptr<eng::PreferenceStore> store;
    std::unique_ptr<eng::ResourceLoader> resources;
    std::unique_ptr<eng::SceneManager> scenes;
    std::unique_ptr<eng::LogCapture> log;
    eng::FixedClock clock{eng::DateTime{2024, 5, 1, 12, 0, 0}};

private:
    void Attach() {
        log = std::make_unique<eng::LogCapture>(W().GetLog());
        resources = std::make_unique<eng::ResourceLoader>("tests/framework/scripting/fixtures/" + root_);
        W().SetService<eng::ResourceLoader>(resources.get());
        scenes = std::make_unique<eng::SceneManager>(W(), *resources);
        W().SetService<eng::SceneManager>(scenes.get());
        W().SetService<eng::PreferenceStore>(store.get());
        W().SetService<eng::LocalClock>(&clock);
    }
    void Detach() {
        log.reset();
        W().SetService<eng::SceneManager>(nullptr);
        scenes.reset();
        world.reset();
        resources.reset();
    }

    std::string root_;
};

} // namespace test
