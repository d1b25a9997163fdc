#pragma once

namespace Tavrin {

/// Registers the variable actions and conditions (namespace "Tavrin.Variables") with their bases and enums.
/// Needs the core and variable types registered first; calling it again does nothing.
void RegisterVariableActionTypes();

} // namespace Tavrin
