#pragma once

#include "framework/core/IGameSave.h"
#include "framework/core/RegisterEventTypes.h"
#include "framework/core/SaveLoadManager.h"

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/EngineTypes.h"
#include "engine/scene/ResourceLoader.h"
#include "engine/scene/SceneManager.h"

#include "tests/support/WorldFixture.h"

#include <any>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace test {

/// The record of a Saved object.
struct SavedRecord {
    static constexpr std::string_view RECORD_NAME = "SavedRecord";
    std::int32_t value = 0;
    std::vector<float> numbers;
    template <class V> void Fields(V& v) {
        v("value", value);
        v("numbers", numbers);
    }
};

/// A saved object under a name of its choice; it counts its resets and keeps the records it was given.
class Saved : public eng::Behavior, public Tavrin::Core::IGameSave {
public:
    std::string name = "saved";
    std::int32_t value = 0;
    std::int32_t authored = 0;
    int resets = 0;
    std::vector<std::int32_t> loads;
    bool throwOnLoad = false;
    bool wrongRecord = false;

    std::string GetUniqueName() override { return name; }
    const Tavrin::Core::SaveRecordType& GetSaveDataType() override {
        return Tavrin::Core::SaveRecordType::Of<SavedRecord>();
    }
    std::any GetSaveData() override {
        if (wrongRecord) return std::string("not a SavedRecord");
        return SavedRecord{value, {0.5f}};
    }
    void ResetData() override {
        ++resets;
        value = authored;
    }
    /// As the framework's saved components do: the last state goes to the manager.
    void OnDestroyed() override {
        if (Tavrin::Core::SaveLoadManager* manager = Tavrin::Core::SaveLoadManager::Instance())
            manager->OnDestroyIGameSave(this);
    }
    void OnLoad(const std::any& generic) override {
        if (throwOnLoad) throw std::runtime_error("cannot take it");
        const auto& record = std::any_cast<const SavedRecord&>(generic);
        value = record.value;
        loads.push_back(record.value);
    }
};

/// A World with a preference store in memory, a fixed clock, the storage provider of
/// tests/framework/core/fixtures/<root> and, on request, a scene manager over the same content.
class SavesFixture : public WorldFixture {
protected:
    explicit SavesFixture(const std::string& root = "saves") : log(std::make_unique<eng::LogCapture>(W().GetLog())) {
        eng::RegisterEngineTypes();
        Tavrin::RegisterEventTypes();
        resources = std::make_unique<eng::ResourceLoader>("tests/framework/core/fixtures/" + root);
        W().SetService<eng::ResourceLoader>(resources.get());
        store = eng::PreferenceStore::InMemory(W().GetLog());
        W().SetService<eng::PreferenceStore>(store.get());
        W().SetService<eng::LocalClock>(&clock);
    }
    /// The World goes before what its objects may reach (store, resources), after the scene manager.
    ~SavesFixture() override {
        log.reset();
        W().SetService<eng::SceneManager>(nullptr);
        scenes.reset();
        world.reset();
    }

    /// A scene manager over the fixture's content.
    eng::SceneManager& Scenes() {
        if (!scenes) {
            scenes = std::make_unique<eng::SceneManager>(W(), *resources);
            W().SetService<eng::SceneManager>(scenes.get());
        }
        return *scenes;
    }

    /// The log lines written so far at `level` that contain `text`.
    int Logged(eng::LogLevel level, std::string_view text) const {
        int n = 0;
        for (const eng::LogEntry& e : log->Entries())
            if (e.level == level && e.text.find(text) != std::string::npos) ++n;
        return n;
    }

    Tavrin::Core::SaveLoadManager& Manager() { return *Tavrin::Core::SaveLoadManager::Instance(); }

    /// A Saved object named `name` on an object of its own, registered.
    Saved& Add(std::string name, std::int32_t value = 0, bool registered = true) {
        Saved& s = W().CreateObject(name).AddComponent<Saved>();
        s.name = std::move(name);
        s.value = value;
        if (registered) Manager().Initialize(&s);
        return s;
    }

    /// The stored text of `key` ("" when none).
    std::string Stored(std::string_view key) const { return store->GetString(key); }

    std::unique_ptr<eng::ResourceLoader> resources;
    std::unique_ptr<eng::SceneManager> scenes;
    std::unique_ptr<eng::PreferenceStore> store;
    eng::FixedClock clock{eng::DateTime{2024, 5, 1, 12, 0, 0}};
    std::unique_ptr<eng::LogCapture> log;
};

} // namespace test
