#pragma once

namespace eng {

/// Registers the UI component types (Canvas, CanvasGroup, UiRect, Visual, Image, Text, Button, Slider) and their
/// enums with the TypeRegistry so scene files can place them. Idempotent.
void RegisterUiTypes();

} // namespace eng
