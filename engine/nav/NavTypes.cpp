/*
 * Enters the navigation components, each with Behavior as its base, and the PathStatus enum into
 * the single TypeRegistry.
 */
#include "engine/nav/NavTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavLink.h"
#include "engine/nav/NavSettings.h"
#include "engine/nav/Path.h"

namespace eng::nav {

void RegisterNavTypes() {
    TypeRegistry& registry = TypeRegistry::Instance();
    registry.Register<NavSettings, Behavior>("NavSettings", "nav");
    registry.Register<NavAgent, Behavior>("NavAgent", "nav");
    registry.Register<NavLink, Behavior>("NavLink", "nav");
    // The names and numbers come from the EnumOf specialisation in Path.cpp.
    registry.AddEnum(EnumOf<PathStatus>());
}

} // namespace eng::nav
