#pragma once

namespace Tavrin {

/// Registers the scripting types: targets, conditions and clauses, triggers and igniters (namespace
/// "Tavrin.Core"), the list actions (namespace "Tavrin.Variables"), and before them the core and variable types
/// they build on. Calling it again does nothing.
void RegisterScriptingTypes();

} // namespace Tavrin
