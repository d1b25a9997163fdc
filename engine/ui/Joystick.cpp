/*
 * Turns a held pointer into a stick deflection and shows it by shifting the handle. A press claims
 * the stick; its position and those of later drags pass through Follow, which works out a clamped
 * deflection, and Set, which stores it and places the handle. Release and disabling both end in
 * Set with zero.
 */
#include "engine/ui/Joystick.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

#include <cmath>

namespace eng {

namespace {
/// Pixels per canvas unit for a rect under this object: the outermost canvas's scale, as UiRect lays out.
float CanvasScale(const Transform& from) {
    float scale = 1.0f;
    // There is no break on a match, so the last canvas met while climbing, the outermost, decides
    // the scale.
    for (const Transform* t = &from; t; t = t->Parent())
        if (const Canvas* c = t->Object().GetComponent<Canvas>()) scale = c->ScaleFactor();
    return scale > 0.0f ? scale : 1.0f;
}
} // namespace

float Joystick::EffectiveRadius() const {
    if (radius > 0.0f) return radius;
    const UiRect* ui = Object().GetComponent<UiRect>();
    if (!ui) return 0.0f;
    const Rect r = ui->ScreenRect();
    const float w = r.xMax() - r.xMin();
    const float h = r.yMax() - r.yMin();
    return (w < h ? w : h) * 0.5f;
}

void Joystick::Follow(Vector2 screenPoint) {
    const UiRect* ui = Object().GetComponent<UiRect>();
    const float r = EffectiveRadius();
    if (!ui || !(r > 0.0f)) return;
    Vector2 d = (screenPoint - ui->ScreenRect().Center()) / r;
    const float length = d.Magnitude();
    // Only longer vectors are cut: with a radius of 50, a pointer 80 pixels to the right gives
    // 1.6, reduced to 1, while 20 pixels stays 0.4.
    if (length > 1.0f) d = d / length;
    Set(d);
}

void Joystick::Set(Vector2 deflection) {
    deflection_ = deflection;
    UiRect* knob = handle.Get();
    if (!knob) return;
    // The resting place is read once per handle, before its first shift; reading it on each call
    // would add one offset to another.
    if (!(restOf_ == knob)) {
        restOf_ = Ref<UiRect>(knob);
        handleRest_ = knob->anchoredPosition;
    }
    // The deflection is in pixels of the screen; the handle's offset is in canvas units.
    knob->anchoredPosition = handleRest_ + deflection * (EffectiveRadius() / CanvasScale(GetTransform()));
}

void Joystick::OnPointerDown(const PointerEventData& data) {
    if (!IsActiveAndEnabled() || IsDestroyed() || held_) return;
    held_ = true;
    pointer_ = data.pointerId;
    Follow(data.position);
}

void Joystick::OnDrag(const PointerEventData& data) {
    if (!held_ || data.pointerId != pointer_ || !IsActiveAndEnabled() || IsDestroyed()) return;
    Follow(data.position);
}

void Joystick::OnPointerUp(const PointerEventData& data) {
    if (!held_ || data.pointerId != pointer_) return;
    held_ = false;
    Set(Vector2::zero);
}

void Joystick::OnDisabled() {
    held_ = false;
    Set(Vector2::zero);
}

} // namespace eng
