/*
 * Turns anchor-based layout into pixel rects. ScreenRect finds the outermost Canvas, gathers the
 * UiRects below it and runs Resolve down that chain, each result serving as the parent of the
 * next. Nothing is cached here, so each call walks the hierarchy again.
 */
#include "engine/ui/UiRect.h"

#include "engine/camera/ScreenSpace.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

#include <vector>

namespace eng {

Rect UiRect::Resolve(const Rect& parent, float scale) const {
    const float x0 = parent.x + anchorMin.x * parent.width;
    const float y0 = parent.y + anchorMin.y * parent.height;
    const float x1 = parent.x + anchorMax.x * parent.width;
    const float y1 = parent.y + anchorMax.y * parent.height;
    const float w = x1 - x0 + sizeDelta.x * scale;
    const float h = y1 - y0 + sizeDelta.y * scale;
    const float pivotX = x0 + (x1 - x0) * pivot.x + anchoredPosition.x * scale;
    const float pivotY = y0 + (y1 - y0) * pivot.y + anchoredPosition.y * scale;
    // With a parent of 800 x 600 at 0,0, the default fields and scale 2, the pivot lands at
    // 400,300 and the result is {300, 200, 200, 200}.
    return {pivotX - w * pivot.x, pivotY - h * pivot.y, w, h};
}

Rect UiRect::ScreenRect() const {
    const Transform* root = nullptr;
    const Canvas* canvas = nullptr;
    // There is no break at the first Canvas: a later hit overwrites an earlier one, so the
    // outermost wins.
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (const Canvas* c = t->Object().GetComponent<Canvas>()) {
            canvas = c;
            root = t;
        }
    if (root == &GetTransform()) return canvas->ScreenRect();

    std::vector<const UiRect*> chain;
    // Stops short of the root, whose own UiRect must not shrink the canvas rect. Objects without a
    // UiRect are skipped, so their children resolve against the nearest ancestor that has one.
    for (const Transform* t = &GetTransform(); t && t != root; t = t->Parent())
        if (const UiRect* r = t->Object().GetComponent<UiRect>()) chain.push_back(r);
    const Vector2 screen = ScreenSize(GetWorld());
    Rect rect = canvas ? canvas->ScreenRect() : Rect{0.0f, 0.0f, screen.x, screen.y};
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    // The chain was gathered child first; parents must resolve first, hence the reverse walk.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        rect = (*it)->Resolve(rect, scale);
    return rect;
}

} // namespace eng
