#pragma once

#include "framework/core/IData.h"

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <memory>

namespace Tavrin::Core {

/// Base of the behaviours a hotspot adds for cursor, head tracking and proximity; each lives on an object of
/// its own under the hotspot and keeps its settings in `_data`.
class IHPBehaviour : public eng::Behavior {
public:
    /// Settings shared with the hotspot.
    std::shared_ptr<IData> _data;

    /// Sets the behaviour up once its data is configured.
    virtual void Initialize() = 0;
    virtual void HotspotMouseEnter() {}
    virtual void HotspotMouseExit() {}
    virtual void HotspotMouseOver() {}

    /// Makes an object named after T's full type name under `hotspot` (local placement kept), adds a T
    /// holding `data`, configures the data and initialises the behaviour; returns the data.
    template <class T> static std::shared_ptr<IData> Create(eng::Behavior& hotspot, std::shared_ptr<IData> data);

    /// Points the data at `hotspot` and at the IHPBehaviour of `instance`.
    void ConfigureData(eng::Behavior& hotspot, eng::SceneObject& instance);

    /// True without a Trigger on the hotspot's object or with its distance rule off; with the rule on, whether
    /// the player (HookPlayer) is within the trigger's minDistanceToPlayer of this behaviour's object; false
    /// without a player.
    bool IsWithinConstrainedRadius() const;
};

template <class T> std::shared_ptr<IData> IHPBehaviour::Create(eng::Behavior& hotspot, std::shared_ptr<IData> data) {
    static_assert(std::is_base_of_v<IHPBehaviour, T>);
    eng::World& world = hotspot.GetWorld();
    eng::SceneObject& object = world.CreateObject(eng::TypeOf<T>().fullName, hotspot.Object().GetScene());
    object.GetTransform().SetParent(&hotspot.GetTransform(), false);
    T& behaviour = object.AddComponent<T>();
    behaviour._data = std::move(data);
    if (behaviour._data) behaviour.ConfigureData(hotspot, object);
    behaviour.Initialize();
    return behaviour._data;
}

} // namespace Tavrin::Core
