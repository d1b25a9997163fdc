#pragma once

namespace eng {

/// Registers the event system's component types (EventSystem, StandaloneInputModule, PointerRaycaster and its
/// 3-D and 2-D kinds) with the TypeRegistry so scene files can place them. Idempotent.
void RegisterPointerTypes();

} // namespace eng
