#include "engine/ui/UiDrawOrder.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <utility>

namespace eng {

namespace {
bool IsRoot(const Canvas& canvas) {
    for (const Transform* t = canvas.GetTransform().Parent(); t; t = t->Parent())
        if (t->Object().GetComponent<Canvas>()) return false;
    return true;
}
} // namespace

std::vector<UiDrawItem> UiDrawOrder(const World& world) {
    std::vector<Canvas*> canvases = world.FindAll<Canvas>();
    canvases.erase(std::remove_if(canvases.begin(), canvases.end(), [](Canvas* c) { return !IsRoot(*c); }),
                   canvases.end());
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });

    std::vector<UiDrawItem> out;
    // Explicit stack: the depth of a hierarchy comes from data.
    std::vector<std::pair<const Transform*, Rect>> stack;
    for (const Canvas* canvas : canvases) {
        const float scale = canvas->ScaleFactor();
        stack.emplace_back(&canvas->GetTransform(), canvas->ScreenRect());
        bool root = true;
        while (!stack.empty()) {
            auto [t, parentRect] = stack.back();
            stack.pop_back();
            SceneObject& o = t->Object();
            if (!o.ActiveInHierarchy() || o.IsDestroyed()) continue;
            Rect rect = parentRect;
            if (UiRect* ui = o.GetComponent<UiRect>()) {
                if (!root) rect = ui->Resolve(parentRect, scale);
                out.push_back({&o, ui, rect, canvas});
            }
            root = false;
            const auto& ch = t->Children();
            for (auto it = ch.rbegin(); it != ch.rend(); ++it)
                stack.emplace_back(*it, rect);
        }
    }
    return out;
}

} // namespace eng
