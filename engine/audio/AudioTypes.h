#pragma once

namespace eng {

/// Registers AudioSource and AudioListener with the TypeRegistry so scene files can place them. Registering again
/// is a no-op.
void RegisterAudioTypes();

} // namespace eng
