/*
 * Flattens the canvases of a world into one list, from the first drawn to the last. Root canvases
 * of the wanted kind are sorted, then each tree is walked parent first, handing the resolved rect
 * and the multiplied alpha down to the children. The screen and world-space lists share this walk
 * and differ only in which canvases they keep.
 */
#include "engine/ui/UiDrawOrder.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <tuple>

namespace eng {

namespace {

// A nested canvas is not a starting point, as the walk from its outermost canvas reaches it;
// starting there too would list its objects twice.
bool IsRoot(const Canvas& canvas) {
    for (const Transform* t = canvas.GetTransform().Parent(); t; t = t->Parent())
        if (t->Object().GetComponent<Canvas>()) return false;
    return true;
}

/// The alpha of `o`'s own enabled canvas groups.
float GroupAlpha(const SceneObject& o) {
    float alpha = 1.0f;
    for (const auto& c : o.Components()) {
        const auto* g = dynamic_cast<const CanvasGroup*>(c.get());
        // Each factor is clamped before multiplying, so two groups of 0.5 give 0.25, and one set
        // to 3 counts as 1.
        if (g && g->IsActiveAndEnabled()) alpha *= g->alpha > 1.0f ? 1.0f : (g->alpha > 0.0f ? g->alpha : 0.0f);
    }
    return alpha;
}

std::vector<UiDrawItem> DrawOrder(const World& world, bool worldSpace) {
    std::vector<Canvas*> canvases = world.FindAll<Canvas>();
    canvases.erase(std::remove_if(canvases.begin(), canvases.end(),
                                  [worldSpace](Canvas* c) { return !IsRoot(*c) || c->WorldSpace() != worldSpace; }),
                   canvases.end());
    // Stable, so canvases with equal sortOrder stay in the order FindAll gave them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });

    std::vector<UiDrawItem> out;
    // Explicit stack: the depth of a hierarchy comes from data.
    std::vector<std::tuple<const Transform*, Rect, float>> stack;
    for (const Canvas* canvas : canvases) {
        const float scale = canvas->ScaleFactor();
        stack.emplace_back(&canvas->GetTransform(), canvas->ScreenRect(), 1.0f);
        bool root = true;
        while (!stack.empty()) {
            auto [t, parentRect, parentAlpha] = stack.back();
            stack.pop_back();
            SceneObject& o = t->Object();
            // Skipping here also drops everything below the object, because its children are never
            // pushed.
            if (!o.ActiveInHierarchy() || o.IsDestroyed()) continue;
            // An object without a UiRect adds no item but passes its parent's rect on to its
            // children.
            Rect rect = parentRect;
            const float alpha = parentAlpha * GroupAlpha(o);
            if (UiRect* ui = o.GetComponent<UiRect>()) {
                // The root canvas's object keeps the canvas's screen rect; only objects below it
                // are laid out against a parent.
                if (!root) rect = ui->Resolve(parentRect, scale);
                out.push_back({&o, ui, rect, canvas, alpha});
            }
            root = false;
            const auto& ch = t->Children();
            // The stack gives back the last entry first, so children are pushed in reverse: for A
            // and B, A and its whole subtree come out before B, and B is drawn over them.
            for (auto it = ch.rbegin(); it != ch.rend(); ++it)
                stack.emplace_back(*it, rect, alpha);
        }
    }
    return out;
}

} // namespace

std::vector<UiDrawItem> UiDrawOrder(const World& world) {
    return DrawOrder(world, false);
}

std::vector<UiDrawItem> WorldUiDrawOrder(const World& world) {
    return DrawOrder(world, true);
}

} // namespace eng
