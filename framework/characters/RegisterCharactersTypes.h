#pragma once

namespace Tavrin {

/// Registers the framework's character types (namespace "Tavrin.Characters"). Calling it again does nothing.
void RegisterCharactersTypes();

} // namespace Tavrin
