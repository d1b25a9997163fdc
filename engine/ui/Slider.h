#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiRect.h"

#include <cstdint>

namespace eng {

/// A value between minValue and maxValue that follows a press or drag on the slider's rect.
///
/// The value at a pointer is min + (max - min) * the pointer's fraction along `direction` across the slider's
/// own rect, clamped to the range and, with wholeNumbers, rounded to the nearest integer (halves to even).
/// onValueChanged is raised only when the stored value actually changes. An optional handle rect is moved by its
/// anchors along the direction to where the value lies. Pointers reach it through a Visual on its object or a
/// descendant.
class Slider : public Behavior, public IPointerDownHandler, public IDragHandler {
public:
    /// Which way the value grows across the rect.
    enum class Direction : std::int32_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    bool interactable = true;
    Ref<UiRect> handleRect; ///< optional: a descendant placed where the value lies
    Event<float> onValueChanged;

    template <class V> void Fields(V& v) {
        v("minValue", minValue);
        v("maxValue", maxValue);
        v("value", value_);
        v("wholeNumbers", wholeNumbers);
        v("direction", direction);
        v("interactable", interactable);
        v("handleRect", handleRect);
    }

    float Value() const { return value_; }
    /// Clamps and rounds `value` as above, stores it and raises onValueChanged when it differs from the stored
    /// one. NaN is ignored.
    void SetValue(float value);
    /// The same without raising onValueChanged.
    void SetValueWithoutNotify(float value);
    /// Where the value lies in the range, 0 at minValue and 1 at maxValue; 0 for an empty range.
    float NormalizedValue() const;
    /// Whether the value runs along x.
    bool Horizontal() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft; }
    /// Whether the value grows towards the left or the bottom.
    bool Reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
    /// The value a pointer at `screenPoint` (pixels, bottom-left origin) picks, before the change test.
    float ValueAt(Vector2 screenPoint) const;

    void OnEnabled() override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;

private:
    bool Store(float value);
    void PlaceHandle();
    void Follow(const PointerEventData& data);

    float value_ = 0.0f;
};

} // namespace eng

template <> const eng::EnumInfo& eng::EnumOf<eng::Slider::Direction>();
