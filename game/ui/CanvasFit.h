#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

/// Keeps a canvas laid out for the screen's orientation: on a landscape screen its height decides the scale (what
/// is laid out for 720 units tall fills the height at 16:9, 4:3 and 21:9 alike, wider screens giving more room at
/// the sides), on a portrait one the width and the height decide together, so a layout made for 1280 x 720 keeps
/// its controls at their size on a phone held upright. Sets the Canvas on its object before each frame is laid
/// out and drawn.
class CanvasFit : public eng::Behavior {
public:
    /// The canvas's matchWidthOrHeight on a screen at least as wide as it is tall, and on a taller one.
    float landscapeMatch = 1.0f;
    float portraitMatch = 0.5f;

    template <class V> void Fields(V& v) {
        v("landscapeMatch", landscapeMatch);
        v("portraitMatch", portraitMatch);
    }

    void OnEnabled() override { Fit(); }
    void OnLateUpdate() override { Fit(); }

private:
    void Fit();
};
