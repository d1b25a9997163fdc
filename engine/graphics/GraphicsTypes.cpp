#include "engine/graphics/GraphicsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/graphics/ScopeOverlay.h"
#include "engine/graphics/ShapeRenderer.h"

namespace eng {

void RegisterGraphicsTypes() {
    TypeRegistry& registry = TypeRegistry::Instance();
    registry.Register<ShapeRenderer, Behavior>("ShapeRenderer", "");
    registry.AddEnum(EnumOf<Shape>());
    registry.AddEnum(EnumOf<Material>());
    registry.Register<Light, Behavior>("Light", "");
    registry.AddEnum(EnumOf<LightType>());
    registry.Register<RenderSettings, Behavior>("RenderSettings", "");
    registry.Register<ScopeOverlay, Behavior>("ScopeOverlay", "");
}

} // namespace eng
