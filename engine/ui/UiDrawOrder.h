#pragma once

#include "engine/math/Rect.h"

#include <vector>

namespace eng {

class Canvas;
class SceneObject;
class UiRect;
class World;

/// One UI object as it is drawn this moment.
struct UiDrawItem {
    SceneObject* object = nullptr;
    UiRect* rect = nullptr;
    /// Pixels, bottom-left origin; for a world-space canvas, canvas units in the canvas object's local plane.
    Rect screenRect;
    const Canvas* canvas = nullptr; ///< the root canvas it belongs to
    /// The CanvasGroup alphas on the object and its ancestors multiplied, each clamped to [0, 1].
    float alpha = 1.0f;
};

/// Every active object with a UiRect under the World's enabled screen-space root canvases (those with no Canvas
/// above them), in drawing order: canvases by ascending sortOrder, equal orders in hierarchy order; inside a
/// canvas parents before children and earlier siblings before later ones. Later items are drawn over earlier ones.
std::vector<UiDrawItem> UiDrawOrder(const World& world);
/// The same for the world-space root canvases.
std::vector<UiDrawItem> WorldUiDrawOrder(const World& world);

} // namespace eng
