/*
 * Enters the graphics components in the type registry, each under a name and with its base class,
 * along with the enums they use. It holds no state of its own; everything goes into the one shared
 * TypeRegistry.
 */
#include "engine/graphics/GraphicsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/graphics/ScopeOverlay.h"
#include "engine/graphics/ScreenEffectProfile.h"
#include "engine/graphics/ScreenEffectSettings.h"
#include "engine/graphics/ScreenEffectStack.h"
#include "engine/graphics/ShaderMaterial.h"
#include "engine/graphics/ShapeRenderer.h"

namespace eng {

void RegisterGraphicsTypes() {
    // Scene files refer to components by the names given below, so changing a string affects
    // scenes already saved, even if the class stays the same.
    TypeRegistry& registry = TypeRegistry::Instance();
    registry.Register<ShapeRenderer, Behavior>("ShapeRenderer", "");
    registry.AddEnum(EnumOf<Shape>());
    registry.AddEnum(EnumOf<Material>());
    registry.Register<Light, Behavior>("Light", "");
    registry.AddEnum(EnumOf<LightType>());
    registry.Register<RenderSettings, Behavior>("RenderSettings", "");
    registry.AddEnum(EnumOf<AmbientMode>());
    registry.AddEnum(EnumOf<FogMode>());
    registry.AddEnum(EnumOf<ToneMapping>());
    registry.Register<ScopeOverlay, Behavior>("ScopeOverlay", "");
    // Registered with Component as its base, where the other types here give Behavior.
    registry.Register<ShaderMaterial, Component>("ShaderMaterial", "");
    registry.Register<ScreenEffectSettings, Behavior>("ScreenEffectSettings", "");
    registry.Register<ScreenEffectProfile, Behavior>("ScreenEffectProfile", "");
    registry.Register<ScreenEffectStack, Behavior>("ScreenEffectStack", "");
}

} // namespace eng
