#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiRect.h"

namespace eng {

/// An on-screen stick: a press or drag on its rect deflects it by the pointer's offset from the rect's centre over
/// `radius`, clamped to the unit circle, so each axis reads about -1..1 (x right, y up); releasing or cancelling
/// the pointer brings it back to 0. Only the pointer that pressed it moves it. An optional `handle` rect (a
/// descendant) is moved from where it rests by the deflection. Pointers reach it through a Visual on its object
/// or a descendant; input scripts' "stick" lines reach it through the widget locator, which reports its radius.
class Joystick : public Behavior, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    float radius = 0.0f; ///< the handle's travel in pixels; 0 for half the rect's smaller side
    Ref<UiRect> handle;  ///< optional: the knob, moved with the deflection

    template <class V> void Fields(V& v) {
        v("radius", radius);
        v("handle", handle);
    }

    /// The horizontal axis, -1 (left) to 1 (right).
    float Horizontal() const { return deflection_.x; }
    /// The vertical axis, -1 (down) to 1 (up).
    float Vertical() const { return deflection_.y; }
    /// Both axes; its length is at most 1.
    Vector2 Deflection() const { return deflection_; }
    /// The radius in use, in pixels: `radius` when positive, else half the smaller side of the rect on the screen.
    float EffectiveRadius() const;

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnDisabled() override;

private:
    void Follow(Vector2 screenPoint);
    void Set(Vector2 deflection);

    Vector2 deflection_;
    int pointer_ = 0;
    bool held_ = false;
    Ref<UiRect> restOf_; // the handle whose resting place handleRest_ holds
    Vector2 handleRest_;
};

} // namespace eng
