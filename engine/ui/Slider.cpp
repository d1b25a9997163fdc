/*
 * Keeps a slider's value within its range and its handle in step with it. Presses and drags go
 * through Follow to ValueAt, which turns a screen position into a value, and on to SetValue. Both
 * setters and OnEnabled go through Store, which limits, rounds, saves and places the handle; only
 * SetValue raises the event.
 */
#include "engine/ui/Slider.h"

#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/UiRect.h"

#include <cmath>

template <> const eng::EnumInfo& eng::EnumOf<eng::Slider::Direction>() {
    static const EnumInfo info{"Slider.Direction",
                               {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}}};
    return info;
}

namespace eng {

namespace {
// The range's ends in order, so a slider authored with min > max still clamps into its range.
float Limit(float v, float a, float b) {
    const float lo = a < b ? a : b;
    const float hi = a < b ? b : a;
    return v < lo ? lo : (v > hi ? hi : v);
}
} // namespace

bool Slider::Store(float value) {
    if (std::isnan(value)) return false;
    float v = Limit(value, minValue, maxValue);
    if (wholeNumbers) v = math::Round(v);
    const bool changed = v != value_;
    value_ = v;
    // Runs even when the value is unchanged, so a range or direction altered since the last call
    // shows on the handle.
    PlaceHandle();
    return changed;
}

void Slider::SetValue(float value) {
    if (Store(value)) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float value) {
    Store(value);
}

float Slider::NormalizedValue() const {
    const float range = maxValue - minValue;
    // A range that runs downwards is valid: with min 10, max 0 and value 4, the result is -6 / -10
    // = 0.6. Only an empty or NaN range stops here, before the division.
    if (!(range > 0.0f || range < 0.0f)) return 0.0f;
    return math::Clamp01((value_ - minValue) / range);
}

float Slider::ValueAt(Vector2 screenPoint) const {
    const UiRect* ui = Object().GetComponent<UiRect>();
    if (!ui) return value_;
    const Rect r = ui->ScreenRect();
    const float start = Horizontal() ? r.xMin() : r.yMin();
    const float length = Horizontal() ? r.xMax() - r.xMin() : r.yMax() - r.yMin();
    const float along = Horizontal() ? screenPoint.x : screenPoint.y;
    float t = length > 0.0f ? math::Clamp01((along - start) / length) : 0.0f;
    // On a right-to-left slider from x 100 to 300 with values 0 to 10, a pointer at 150 lies 0.25
    // along, flipped to 0.75, which picks 7.5. PlaceHandle flips back, so the handle lands at
    // 0.25, under the pointer.
    if (Reversed()) t = 1.0f - t;
    return minValue + (maxValue - minValue) * t;
}

void Slider::PlaceHandle() {
    UiRect* handle = handleRect.Get();
    if (!handle) return;
    const float t = Reversed() ? 1.0f - NormalizedValue() : NormalizedValue();
    const int axis = Horizontal() ? 0 : 1;
    // Equal anchors pin the handle to one point on this axis; the other axis keeps its own.
    handle->anchorMin[axis] = t;
    handle->anchorMax[axis] = t;
}

void Slider::OnEnabled() {
    // Authored values may lie outside the range; bring them in without telling anyone.
    Store(value_);
}

void Slider::Follow(const PointerEventData& data) {
    if (!interactable || !IsActiveAndEnabled() || IsDestroyed()) return;
    SetValue(ValueAt(data.position));
}

void Slider::OnPointerDown(const PointerEventData& data) {
    Follow(data);
}

void Slider::OnDrag(const PointerEventData& data) {
    Follow(data);
}

} // namespace eng
