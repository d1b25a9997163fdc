/*
 * Makes the distortion settings and sources known to the type registry by name and registers their
 * shaders. It has to run before DistortionRenderer::Init, which looks its shader up once.
 */
#include "game/effects/RegisterEffectsTypes.h"

#include "game/effects/Distortion.h"
#include "game/effects/DistortionEffect.h"
#include "game/effects/DistortionShaders.h"

#include "engine/core/TypeRegistry.h"
#include "engine/graphics/GraphicsTypes.h"

void RegisterEffectsTypes() {
    eng::RegisterGraphicsTypes(); // the settings' base type
    eng::TypeRegistry& registry = eng::TypeRegistry::Instance();
    registry.Register<Distortion, eng::ScreenEffectSettings>("Distortion", "");
    registry.Register<DistortionEffect, eng::Behavior>("DistortionEffect", "");
    RegisterDistortionShaders();
}
