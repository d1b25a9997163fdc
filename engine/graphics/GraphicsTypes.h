#pragma once

namespace eng {

/// Registers the graphics component types (ShapeRenderer, Light, RenderSettings, ScopeOverlay, ShaderMaterial and
/// the screen-effect stack, profile and settings base) and their enums
/// with the TypeRegistry so scene files can place them. Idempotent.
void RegisterGraphicsTypes();

} // namespace eng
