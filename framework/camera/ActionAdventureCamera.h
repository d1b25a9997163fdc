#pragma once

#include "framework/camera/CameraMotor.h"

#include "framework/core/IAction.h"

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace Tavrin::Camera {

/// Sets up an adventure motor (the main one, or `cameraMotor`, whose type must be exactly the adventure class): its
/// orbit, zoom and wall-clip switches at once, and, when asked, a linear blend of its target and pivot offsets to new
/// ones over `duration` seconds of game time, which the list waits for. Finishes at once without a blend, a motor or
/// a motor of that class.
class ActionAdventureCamera : public Core::IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    /// Use CameraMotor::MAIN_MOTOR instead of `cameraMotor`.
    bool mainCameraMotor = false;
    eng::Ref<CameraMotor> cameraMotor;
    bool allowOrbitInput = true;
    bool allowZoom = true;
    bool avoidWallClip = true;
    bool changeTargetOffset = false;
    bool changePivotOffset = false;
    /// Seconds the blend takes.
    float duration = 0.2f;
    eng::Vector3 targetOffset;
    eng::Vector3 pivotOffset;

    template <class V> void Fields(V& v) {
        v("mainCameraMotor", mainCameraMotor);
        v("cameraMotor", cameraMotor);
        v("allowOrbitInput", allowOrbitInput);
        v("allowZoom", allowZoom);
        v("avoidWallClip", avoidWallClip);
        v("changeTargetOffset", changeTargetOffset);
        v("changePivotOffset", changePivotOffset);
        v("duration", duration);
        v("targetOffset", targetOffset);
        v("pivotOffset", pivotOffset);
    }

    bool InstantExecute(eng::SceneObject* target, Core::ActionArray& actions, int index) override;
    /// The blend: one step per frame, each producing 0, ending with both offsets exactly at their new values.
    eng::Routine Execute(eng::SceneObject* target, Core::ActionArray& actions, int index) override;
};

} // namespace Tavrin::Camera
