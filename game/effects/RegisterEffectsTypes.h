#pragma once

/// Registers the visual-effect types (Distortion, DistortionEffect) and their shaders. Idempotent.
void RegisterEffectsTypes();
