#include "engine/camera/ScreenSpace.h"

#include "engine/core/World.h"
// Header-only: the Screen service is a plain struct the application owns, so this adds no link dependency.
#include "engine/input/Screen.h"

namespace eng {

Vector2 ScreenSize(const World& world) {
    if (const Screen* s = world.GetService<Screen>())
        return {static_cast<float>(s->width), static_cast<float>(s->height)};
    const Screen fallback;
    return {static_cast<float>(fallback.width), static_cast<float>(fallback.height)};
}

} // namespace eng
