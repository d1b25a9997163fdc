/*
 * Enters the four rig classes in the registry, each with its base: Track, which has no enable or
 * update hooks, goes under Component, the others under Behavior.
 */
#include "engine/rig/RigTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/rig/CameraSwitcher.h"
#include "engine/rig/ShotCamera.h"
#include "engine/rig/Track.h"
#include "engine/rig/TrackCart.h"

namespace eng::rig {

void RegisterRigTypes() {
    TypeRegistry& registry = TypeRegistry::Instance();
    registry.Register<ShotCamera, Behavior>("ShotCamera", "rig");
    registry.Register<CameraSwitcher, Behavior>("CameraSwitcher", "rig");
    registry.Register<Track, Component>("Track", "rig");
    registry.Register<TrackCart, Behavior>("TrackCart", "rig");
}

} // namespace eng::rig
