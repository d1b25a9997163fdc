#include "framework/core/SaveLoadManager.h"

#include <cassert>
#include <string>

namespace Tavrin::Core {

namespace {

SaveLoadManager::Storage MakeStorage(IGameSave* gameSave, std::int32_t priority) {
    SaveLoadManager::Storage entry;
    entry.target = gameSave;
    entry.priority = priority;
    if (auto* component = dynamic_cast<eng::Component*>(gameSave)) {
        entry.component = eng::Ref<eng::Component>(component);
        entry.isComponent = true;
    }
    return entry;
}

} // namespace

void SaveLoadManager::Initialize(IGameSave* gameSave, std::int32_t priority, bool limitOnLoad) {
    assert(gameSave != nullptr);
    (void)limitOnLoad; // only matters once records can be loaded
    const std::string key = gameSave->GetUniqueName();
    // From the last entry back; the walk ends at the first entry of the same name.
    for (std::size_t i = storage.size(); i-- > 0;) {
        if (!storage[i].Alive()) {
            storage.erase(storage.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (storage[i].target->GetUniqueName() == key) {
            storage[i] = MakeStorage(gameSave, priority);
            return;
        }
    }
    storage.push_back(MakeStorage(gameSave, priority));
}

void SaveLoadManager::InitializeOnLoad() {
    if (SaveLoadManager* manager = Instance()) manager->WakeUp();
}

} // namespace Tavrin::Core
