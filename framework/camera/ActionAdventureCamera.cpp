/*
 * Applies camera settings to an adventure motor in two stages. InstantExecute sets the switches
 * and reports whether that was all; if an offset is to change, it returns false and the work is
 * left to Execute. Execute takes the current offsets as the start and returns a routine that
 * blends them frame by frame. Each stage looks the motor up for itself.
 */
#include "framework/camera/ActionAdventureCamera.h"

#include "framework/camera/CameraActionSupport.h"
#include "framework/camera/CameraMotorTypeAdventure.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"

namespace Tavrin::Camera {

namespace {
// Start and end of both offsets, fixed when Execute is called. An offset that is not to change has
// equal ends.
struct Blend {
    eng::Vector3 fromTarget, toTarget;
    eng::Vector3 fromPivot, toPivot;
};

// The motor is looked up through its Ref at every step, so if it goes away mid-blend the routine
// just runs out its time. The parameters are taken by value because they must outlive the call
// that creates the coroutine.
eng::Routine BlendOffsets(const eng::Time* time, eng::Ref<CameraMotorTypeAdventure> motor, Blend blend,
                          float duration) {
    const double start = time->time;
    bool produced = false;
    while (time->time <= start + static_cast<double>(duration)) {
        // A blend of no duration is at its end, rather than at 0 / 0.
        const float t = duration > 0.0f ? eng::math::Clamp01(static_cast<float>(time->time - start) / duration) : 1.0f;
        if (CameraMotorTypeAdventure* type = motor.Get()) {
            // With a duration of 0.2, 0.05 seconds in gives t = 0.25. Both offsets are written at
            // each step, so outside changes to either are overwritten during the blend.
            type->targetOffset = eng::Vector3::Lerp(blend.fromTarget, blend.toTarget, t);
            type->pivotOffset = eng::Vector3::Lerp(blend.fromPivot, blend.toPivot, t);
        }
        produced = true;
        co_yield 0;
    }
    // Frames rarely land on the exact end: steps at 0.19 and 0.21 of 0.2 seconds would leave the
    // blend at 0.95 without this write.
    if (CameraMotorTypeAdventure* type = motor.Get()) {
        type->targetOffset = blend.toTarget;
        type->pivotOffset = blend.toPivot;
    }
    // The list reads the last value as its jump: a blend that never stepped still ends on 0.
    if (!produced) co_yield 0;
}

eng::Routine ProduceZero() {
    co_yield 0;
}
} // namespace

bool ActionAdventureCamera::InstantExecute(eng::SceneObject*, Core::ActionArray&, int) {
    if (auto* type = ExactMotorType<CameraMotorTypeAdventure>(AddressedMotor(mainCameraMotor, cameraMotor))) {
        type->allowOrbitInput = allowOrbitInput;
        type->allowZoom = allowZoom;
        type->avoidWallClip = avoidWallClip;
    }
    return !changeTargetOffset && !changePivotOffset;
}

eng::Routine ActionAdventureCamera::Execute(eng::SceneObject*, Core::ActionArray&, int) {
    auto* type = ExactMotorType<CameraMotorTypeAdventure>(AddressedMotor(mainCameraMotor, cameraMotor));
    // Even with nothing to blend, the routine yields one 0, the jump value the list reads.
    if (type == nullptr) return ProduceZero();
    const Blend blend{type->targetOffset, changeTargetOffset ? targetOffset : type->targetOffset, type->pivotOffset,
                      changePivotOffset ? pivotOffset : type->pivotOffset};
    return BlendOffsets(&GetWorld().GetTime(), eng::Ref<CameraMotorTypeAdventure>(type), blend, duration);
}

} // namespace Tavrin::Camera
