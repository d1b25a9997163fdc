#pragma once

#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"

#include <cstdint>

namespace eng {

/// The root of a UI hierarchy. A screen-space canvas's object covers the whole screen and its descendants lay
/// out inside it (see UiRect). Canvases draw and take pointers in ascending `sortOrder`, equal orders in
/// hierarchy order, so the last one is on top. A Canvas below another canvas's object has no effect of its own.
///
/// A world-space canvas is a flat panel in the scene: its own UiRect's size and pivot give its rect in its
/// object's local x-y plane, one canvas unit per local unit (the object's scale sizes it in the world), and it
/// is drawn from the camera shown, before the screen-space canvases and over the scene. It takes no pointers.
class Canvas : public Behavior {
public:
    /// How the canvas is placed. ScreenSpaceCamera lays out as ScreenSpaceOverlay.
    enum class RenderMode : std::int32_t { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    /// The camera the canvas is meant for; kept for the code that sets it (the shown camera draws it).
    Ref<Camera> worldCamera;
    std::int32_t sortOrder = 0;
    /// The screen size the layout was made for, in canvas units; 0 for none (one canvas unit is one pixel).
    float referenceWidth = 0.0f;
    float referenceHeight = 0.0f;
    /// How much the height decides the scale when both reference sizes are given: 0 width only, 1 height only.
    float matchWidthOrHeight = 1.0f;

    template <class V> void Fields(V& v) {
        v("sortOrder", sortOrder);
        v("referenceWidth", referenceWidth);
        v("referenceHeight", referenceHeight);
        v("matchWidthOrHeight", matchWidthOrHeight);
        v("renderMode", renderMode);
        v("worldCamera", worldCamera);
    }

    bool WorldSpace() const { return renderMode == RenderMode::WorldSpace; }
    /// Pixels per canvas unit: screen height / referenceHeight when only that is given (likewise for the width
    /// alone); with both, the two ratios blended geometrically by matchWidthOrHeight; 1 with neither. 1 for a
    /// world-space canvas.
    float ScaleFactor() const;
    /// The whole screen in pixels, bottom-left origin; for a world-space canvas, its rect in its own plane.
    Rect ScreenRect() const;
};

} // namespace eng

template <> const eng::EnumInfo& eng::EnumOf<eng::Canvas::RenderMode>();
