/*
 * Tracks the open scenes as one main name and a list of added ones, and reopens such a set from a
 * saved record. Add, Remove and ResetData only edit the names; OnLoad is the part that asks the
 * scene manager to load, one scene per step.
 */
#include "framework/core/ScenesData.h"

#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>

namespace Tavrin::Core {

namespace {

eng::SceneManager* Scenes() {
    eng::World* world = eng::World::Current();
    return world != nullptr ? world->GetService<eng::SceneManager>() : nullptr;
}

} // namespace

void ScenesData::Add(std::string_view name, eng::LoadSceneMode mode) {
    switch (mode) {
    case eng::LoadSceneMode::Additive:
        additiveScenes.emplace_back(name);
        break;
    case eng::LoadSceneMode::Single:
        mainScene = std::string(name);
        additiveScenes.clear();
        break;
    }
}

// A scene added twice is listed twice, so one removal leaves the other entry. The main scene's
// name is not looked at.
void ScenesData::Remove(std::string_view name) {
    auto it = std::find(additiveScenes.begin(), additiveScenes.end(), name);
    if (it != additiveScenes.end()) additiveScenes.erase(it);
}

void ScenesData::ResetData() {
    eng::World* world = eng::World::Current();
    const eng::Scene* active = world != nullptr ? world->ActiveScene() : nullptr;
    mainScene = active != nullptr ? active->Name() : std::string();
    additiveScenes.clear();
}

eng::Routine ScenesData::OnLoad(ScenesData record) {
    if (eng::SceneManager* scenes = Scenes()) {
        if (!record.mainScene.empty()) (void)scenes->LoadScene(record.mainScene, eng::LoadSceneMode::Single);
        co_yield eng::Next;
        for (const std::string& name : record.additiveScenes) {
            // Looked up again after each yield, since the world or its scene manager may have gone
            // while the routine was suspended.
            if (eng::SceneManager* now = Scenes()) (void)now->LoadScene(name, eng::LoadSceneMode::Additive);
            co_yield eng::Next;
        }
    } else if (eng::World* world = eng::World::Current()) {
        world->GetLog().Warning("SaveLoadManager: there is no scene manager; the saved scenes are not reopened");
    }
    // Taken last, so names recorded while the scenes were loading give way to the record's. This
    // also runs when there was no scene manager.
    mainScene = std::move(record.mainScene);
    additiveScenes = std::move(record.additiveScenes);
}

} // namespace Tavrin::Core
