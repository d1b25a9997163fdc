#pragma once

#include "framework/core/IGameSave.h"
#include "framework/core/Singleton.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

namespace Tavrin::Core {

/// Gathers the objects that take part in saving. For now it only keeps the registrations; storage, profiles
/// and loading come later. Kept across scene loads.
class SaveLoadManager : public Singleton<SaveLoadManager> {
public:
    /// Registration priorities.
    enum class Priority : std::int32_t { High = 0, Normal = 50, Low = 100 };

    /// One registered object.
    struct Storage {
        IGameSave* target = nullptr;
        std::int32_t priority = static_cast<std::int32_t>(Priority::Normal);
        /// Set for a target that is a component: the registration lapses once it is destroyed.
        eng::Ref<eng::Component> component;
        bool isComponent = false;

        /// Whether the target still exists.
        bool Alive() const { return !isComponent || static_cast<bool>(component); }
    };

    /// Registers `gameSave` (not null): drops registrations whose object is gone, then replaces the one with
    /// the same unique name or appends a new one.
    void Initialize(IGameSave* gameSave, std::int32_t priority = 50, bool limitOnLoad = false);
    /// The registrations, in registration order.
    const std::vector<Storage>& GetStorage() const { return storage; }

    /// Run once at start-up: makes sure the manager exists.
    static void InitializeOnLoad();

private:
    std::vector<Storage> storage;
};

} // namespace Tavrin::Core
