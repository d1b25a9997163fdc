#include "game/ui/CanvasFit.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"

void CanvasFit::Fit() {
    eng::Canvas* canvas = Object().GetComponent<eng::Canvas>();
    const eng::Screen* screen = GetWorld().GetService<eng::Screen>();
    if (canvas == nullptr || screen == nullptr) return;
    canvas->matchWidthOrHeight = screen->width >= screen->height ? landscapeMatch : portraitMatch;
}
