/*
 * Turns pointer events into a direction and a knob position. Press and drag share one path: the
 * finger's screen place is measured against the container, limited to length 1, stored through
 * Change and then shown by the knob. Release, enabling and disabling go through Reset. The methods
 * here write the direction only in Change, which raises the moved event.
 */
#include "framework/core/TouchStick.h"

#include "framework/core/EventSystemManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

namespace Tavrin::Core {

namespace {

/// Pixels per canvas unit for a rect under this object, as UiRect lays it out: the outermost canvas's scale.
float CanvasScale(const eng::Transform& from) {
    // Each canvas met on the way to the root overwrites the value, so the outermost wins. The
    // caller divides by the result, hence 1 in place of a factor that is not positive.
    float scale = 1.0f;
    for (const eng::Transform* t = &from; t; t = t->Parent())
        if (const eng::Canvas* c = t->Object().GetComponent<eng::Canvas>()) scale = c->ScaleFactor();
    return scale > 0.0f ? scale : 1.0f;
}

eng::UiRect* RectOf(const eng::Ref<eng::Image>& image) {
    const eng::Image* i = image.Get();
    return i != nullptr ? i->Object().GetComponent<eng::UiRect>() : nullptr;
}

/// One axis of the finger's place: `p` is its offset from the pivot over the container's size.
float Axis(float p, float pivot) {
    // With pivot 0, p runs from 0 to 1 inside the container; with pivot 1 it runs from -1 to 0 and
    // needs the other offset: p = -0.25 gives 0.5.
    return eng::math::Approximately(pivot, 1.0f) ? p * 2.0f + 1.0f : p * 2.0f - 1.0f;
}

} // namespace

void TouchStick::OnFirstFrame() {
    if (EventSystemManager* manager = EventSystemManager::Instance()) manager->Wakeup();
}

void TouchStick::OnEnabled() {
    Reset();
}

void TouchStick::OnDisabled() {
    Reset();
}

void TouchStick::OnPointerUp(const eng::PointerEventData&) {
    Reset();
}

void TouchStick::OnPointerDown(const eng::PointerEventData& data) {
    OnDrag(data);
}

void TouchStick::OnDrag(const eng::PointerEventData& data) {
    const eng::UiRect* container = RectOf(jsContainer);
    if (container == nullptr) return;
    const eng::Rect rect = container->ScreenRect();
    // The negated form also turns away NaN sizes before the divisions below.
    if (!(rect.width > 0.0f) || !(rect.height > 0.0f)) return;
    // Ratios of pixels equal ratios of canvas units, so the place is measured on the screen.
    const eng::Vector2 pivot{rect.x + rect.width * container->pivot.x, rect.y + rect.height * container->pivot.y};
    const float px = (data.position.x - pivot.x) / rect.width;
    const float py = (data.position.y - pivot.y) / rect.height;
    eng::Vector3 value{Axis(px, container->pivot.x), Axis(py, container->pivot.y), 0.0f};
    // A finger in the corner reads (1, 1), length about 1.41, and becomes about (0.71, 0.71).
    if (value.Magnitude() > 1.0f) value = value.Normalized();
    Change(value);
    if (eng::UiRect* knob = RectOf(joystick)) {
        // The rect is in pixels but the knob's position is in canvas units: a container 300 pixels
        // wide at scale 2 is 150 units, so full deflection moves the knob by 50.
        const float scale = CanvasScale(container->GetTransform());
        knob->anchoredPosition = {direction.x * (rect.width / scale) / 3.0f,
                                  direction.y * (rect.height / scale) / 3.0f};
    }
}

void TouchStick::Reset() {
    Change(eng::Vector3::zero);
    if (eng::UiRect* knob = RectOf(joystick)) knob->anchoredPosition = eng::Vector2::zero;
}

void TouchStick::Change(eng::Vector3 value) {
    // A finger held still or a repeated Reset ends here without an event. Otherwise the field is
    // set first, so listeners reading the stick see the new value.
    if (value == direction) return;
    direction = value;
    GetWorld().Events().touchStickMoved.Invoke(*this, eng::Vector2{direction.x, direction.y});
}

void TouchStick::SetDirection(eng::Vector2 value) {
    Change({value.x, value.y, 0.0f});
}

eng::Vector2 TouchStick::GetDirection() {
    if (general == nullptr) general = DatabaseGeneral::Load();
    if (general == nullptr || general->touchstickMode == Mode::Continuous) return {direction.x, direction.y};
    const float length = direction.Magnitude();
    const eng::Vector3 unit = direction.Normalized();
    // The thresholds are tested from the largest down: (0, 0.8) gives (0, 1), (0, 0.3) gives (0,
    // 0.5) and (0, 0.05) gives zero.
    if (length >= 0.75f) return {unit.x, unit.y};
    if (length >= 0.1f) return eng::Vector2{unit.x, unit.y} * 0.5f;
    return eng::Vector2::zero;
}

} // namespace Tavrin::Core
