#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

/// Keeps a canvas laid out for the screen's orientation. On a landscape screen the canvas's height decides its
/// scale (what is laid out for 720 units tall fills the height at 16:9, 4:3 and 21:9 alike; a wider screen gives
/// room at the sides). On a portrait screen the canvas's reference size turned upright (720 x 1280 for a 1280 x
/// 720 layout) is fitted into it whole, the tighter of width and height deciding, so a layout no wider than the
/// reference's height keeps its controls at their size and on the screen on a phone held upright, tall or not. Sets
/// the Canvas on its object (its reference sizes and matchWidthOrHeight) before each frame is laid out and drawn;
/// the sizes the file gives are kept for the landscape case.
class CanvasFit : public eng::Behavior {
public:
    template <class V> void Fields(V&) {}

    void OnCreated() override;
    void OnEnabled() override { Fit(); }
    void OnLateUpdate() override { Fit(); }

private:
    void Fit();

    float width_ = 0.0f;
    float height_ = 0.0f;
    float match_ = 1.0f;
};
