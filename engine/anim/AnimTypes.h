#pragma once

namespace eng {

/// Registers the Animator (and its enums), the Humanoid (and its bones) and the LookAtConstraint with the
/// TypeRegistry so scene files can place them. Registering again is a no-op.
void RegisterAnimTypes();

} // namespace eng
