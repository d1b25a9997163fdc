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
    Rect screenRect;                ///< pixels, bottom-left origin
    const Canvas* canvas = nullptr; ///< the root canvas it belongs to
};

/// Every active object with a UiRect under the World's enabled root canvases (those with no Canvas above them), in
/// drawing order: canvases by ascending sortOrder, equal orders in hierarchy order; inside a canvas parents before
/// children and earlier siblings before later ones. Later items are drawn over earlier ones.
std::vector<UiDrawItem> UiDrawOrder(const World& world);

} // namespace eng
