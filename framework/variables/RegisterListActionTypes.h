#pragma once

namespace Tavrin {

/// Registers the list actions (namespace "Tavrin.Variables") and their enums, after the core types they
/// derive from. Calling it again does nothing.
void RegisterListActionTypes();

} // namespace Tavrin
