#pragma once

namespace Tavrin {

/// Registers the types of saving and loading (namespace "Tavrin.Core"): the save, load and profile actions, the
/// remember components, the saved-game condition, the profile display and the save and load igniters. Calling it
/// again does nothing.
void RegisterSaveTypes();

} // namespace Tavrin
