/*
 * Stores the canvas's own layout sizes once at creation and derives every fit from that copy, so
 * repeated orientation changes never swap sizes that were already swapped.
 */
#include "game/ui/CanvasFit.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"

void CanvasFit::OnCreated() {
    if (const eng::Canvas* canvas = Object().GetComponent<eng::Canvas>()) {
        width_ = canvas->referenceWidth;
        height_ = canvas->referenceHeight;
        match_ = canvas->matchWidthOrHeight;
    }
}

void CanvasFit::Fit() {
    eng::Canvas* canvas = Object().GetComponent<eng::Canvas>();
    const eng::Screen* screen = GetWorld().GetService<eng::Screen>();
    if (canvas == nullptr || screen == nullptr || !(width_ > 0.0f && height_ > 0.0f)) return;
    const auto w = static_cast<float>(screen->width);
    const auto h = static_cast<float>(screen->height);
    if (w >= h) {
        canvas->referenceWidth = width_;
        canvas->referenceHeight = height_;
        canvas->matchWidthOrHeight = match_;
        return;
    }
    // Upright: the reference turned round, its short side across. Matching the tighter side alone is the fit.
    canvas->referenceWidth = height_;
    canvas->referenceHeight = width_;
    // For a 1280 x 720 layout on a 720 x 1600 screen, 720 / 720 = 1 is below 1600 / 1280 = 1.25,
    // so the width is the tighter side and 0 is set.
    canvas->matchWidthOrHeight = w / height_ < h / width_ ? 0.0f : 1.0f;
}
