#pragma once

#include "framework/core/DatabaseGeneral.h"
#include "framework/core/TouchStickMode.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"

#include <memory>

namespace Tavrin::Core {

/// The on-screen stick a finger drags to steer the player character: it sits on the stick's interface object,
/// over the background image `jsContainer`, and moves the knob `joystick` with the finger. Its direction is x and
/// y in -1..1, and is reset to zero when the stick is enabled, disabled or let go.
///
/// A press or drag maps the finger's place in the container to the direction, each axis as 2p - 1 of the
/// fraction p of the container's size from its pivot (2p + 1 when the pivot is at the far edge): with the pivot
/// at the lower left or the upper right corner the container's edges read -1 and 1 and its middle 0, while a
/// centred pivot puts -1 at the middle. Longer directions are cut to length 1.
class TouchStick : public eng::Behavior,
                   public eng::IPointerDownHandler,
                   public eng::IDragHandler,
                   public eng::IPointerUpHandler {
public:
    using Mode = TouchStickMode;

    /// The stick's background area; its rect is what a finger's place is measured in.
    eng::Ref<eng::Image> jsContainer;
    /// The knob, a child of the container, moved by a third of the container's size at full deflection.
    eng::Ref<eng::Image> joystick;
    /// Source of the mode; loaded when GetDirection finds none.
    std::shared_ptr<DatabaseGeneral> general;
    /// The current stick vector: x, y in -1..1, z = 0.
    eng::Vector3 direction;

    template <class V> void Fields(V& v) {
        v("jsContainer", jsContainer);
        v("joystick", joystick);
    }

    /// The direction as the general settings' mode reads it: as it is (Continuous, or without settings), or
    /// Discrete: the unit direction from a length of 0.75 on, half of it from 0.1 on, zero below.
    eng::Vector2 GetDirection();
    /// Sets the direction (z = 0) as it is; the knob stays where it is.
    void SetDirection(eng::Vector2 value);

    void OnFirstFrame() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnPointerDown(const eng::PointerEventData& data) override;
    void OnDrag(const eng::PointerEventData& data) override;
    void OnPointerUp(const eng::PointerEventData& data) override;

private:
    void Reset();
    void Change(eng::Vector3 value);
};

} // namespace Tavrin::Core
