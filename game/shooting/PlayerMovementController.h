#pragma once

#include "game/shooting/Scope.h"

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Joystick.h"

/// Aims the player rig with the on-screen joystick: the horizontal axis turns the rig's own object about the
/// vertical axis (yaw), the vertical axis tilts `rifleTransformParent` (pitch, kept within -90..90; pushing up
/// lowers the angle, which tilts the view up). The turning speed follows the scope's zoom fraction: 6 degrees per
/// second at full deflection at the widest view, linearly slower when zoomed in, down to a floor of 0.6. Without
/// deflection nothing is rewritten, so rotations set by other code stay.
class PlayerMovementController : public eng::Behavior {
public:
    /// Degrees per second at full deflection per unit of zoom fraction.
    static constexpr float SENSITIVITY_PER_ZOOM = 6.0f;
    /// The smallest zoom fraction the sensitivity follows.
    static constexpr float MIN_ZOOM_FRACTION = 0.1f;

    /// Source of the zoom fraction.
    eng::Ref<Scope> scope;
    /// The child that carries the rifle and the camera; it receives the pitch.
    eng::Ref<eng::Transform> rifleTransformParent;
    /// Start value of the sensitivity, replaced in the first frame. "Sensivity" on purpose: scene files name it so.
    float maxMouseSensivity = 0.0f;
    /// An editor setting nothing reads. "Sensivity" on purpose: scene files name it so.
    float minMouseSensivity = 0.0f;
    /// An editor setting nothing reads. "Sensvity" on purpose: scene files name it so.
    float mouseSensvityChangeRate = 0.0f;
    /// The aiming input. Capitalised on purpose: scene files name it so.
    eng::Ref<eng::Joystick> Joystick;

    /// Yaw in degrees; not wrapped.
    float currentRotationY = 0.0f;
    /// Pitch in degrees, within -90..90 once the stick has moved.
    float currentRotationX = 0.0f;
    /// Degrees per second at full deflection. "Sensivity" as in its editor siblings, the system's own spelling
    /// (a run-time field: no file names it).
    float mouseSensivity = 0.0f;
    /// The rigid body on this object, found when the component is created; nothing uses it.
    eng::Ref<eng::RigidBody> rb;
    /// The player's multiplier of the turn (their aim-sensitivity setting, handed in by the HUD); at 1 the stick
    /// turns exactly as described above.
    float aimSensitivity = 1.0f;
    /// The player's invert-vertical-aim setting: pushing the stick up tilts the view down.
    bool invertVertical = false;

    template <class V> void Fields(V& v) {
        v("scope", scope);
        v("rifleTransformParent", rifleTransformParent);
        v("maxMouseSensivity", maxMouseSensivity);
        v("minMouseSensivity", minMouseSensivity);
        v("mouseSensvityChangeRate", mouseSensvityChangeRate);
        v("Joystick", Joystick);
    }

    /// Sensitivity from the zoom, then the stick's axes; turns only when either is non-zero.
    void GetInput();
    /// Turns by the frame's scaled time: yaw += dt x h x sensitivity, pitch -= dt x v x sensitivity (limited to
    /// -90..90); the pitch object gets the pitch alone, this object the yaw alone, both as local rotations. The
    /// sensitivity here is mouseSensivity x aimSensitivity, and v changes sign with invertVertical.
    void HandleRotation(float v, float h);
    /// The rig never walks.
    void HandleTranslation() {}

    /// Finds rb.
    void OnCreated() override;
    /// The sensitivity from maxMouseSensivity, and the start angles from this object's world rotation (0..360).
    void OnFirstFrame() override;
    /// GetInput.
    void OnUpdate() override;
};
