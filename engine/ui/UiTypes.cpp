/*
 * Hands the TypeRegistry the UI component classes, each with its direct base class and a name,
 * together with three enums.
 */
#include "engine/ui/UiTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Visual.h"

namespace eng {

void RegisterUiTypes() {
    TypeRegistry& registry = TypeRegistry::Instance();
    registry.Register<Canvas, Behavior>("Canvas", "");
    registry.AddEnum(EnumOf<Canvas::RenderMode>());
    registry.Register<CanvasGroup, Behavior>("CanvasGroup", "");
    registry.Register<UiRect, Component>("UiRect", "");
    // Visual goes in ahead of Image and Text, which name it as their base; a new drawable type
    // belongs below this line in the same way.
    registry.Register<Visual, Behavior>("Visual", "");
    registry.Register<Image, Visual>("Image", "");
    registry.Register<Text, Visual>("Text", "");
    registry.AddEnum(EnumOf<TextAlignment>());
    registry.Register<Button, Behavior>("Button", "");
    registry.Register<Slider, Behavior>("Slider", "");
    registry.AddEnum(EnumOf<Slider::Direction>());
    registry.Register<Joystick, Behavior>("Joystick", "");
}

} // namespace eng
