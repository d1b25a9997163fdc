#pragma once

namespace eng::nav {

/// Registers the navigation components (NavSettings, NavAgent, NavLink) with the TypeRegistry so scene files can
/// place them. Idempotent.
void RegisterNavTypes();

} // namespace eng::nav
