#pragma once

namespace eng {

/// Registers the Animator (and its parameter kinds) with the TypeRegistry so scene files can place it.
/// Registering again is a no-op.
void RegisterAnimTypes();

} // namespace eng
