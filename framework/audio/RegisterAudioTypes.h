#pragma once

namespace Tavrin {

/// Registers the framework's audio types (namespace "Tavrin.Audio"). Calling it again does nothing.
void RegisterAudioTypes();

} // namespace Tavrin
