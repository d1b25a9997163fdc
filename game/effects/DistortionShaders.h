#pragma once

/// Name of the distortion sources' shader: offsets in the red and green channels, drawn additively.
inline constexpr const char* DISTORTION_SOURCE_SHADER = "Effects/DistortionSource";

/// Registers "Hidden/Custom/Distortion" (pass 0: the image displaced by "_GlobalDistortionTex" scaled by
/// "_Magnitude") and the sources' shader with the ShaderLibrary. Idempotent.
void RegisterDistortionShaders();
