#pragma once

#include "framework/camera/ICameraMotorType.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"

namespace Tavrin::Camera {

/// A marker placed in the level for a camera shot: the controller on the main camera follows the motor it is given,
/// and the motor's type (the ICameraMotorType on the same object) says where the camera goes and looks.
class CameraMotor : public eng::Behavior {
public:
    /// The motor flagged as main by the last one to wake with `isMainCameraMotor`; none until then. Reset with the
    /// World.
    static inline eng::Ref<CameraMotor> MAIN_MOTOR;

    bool isMainCameraMotor = false;
    /// The motor type on the same object; found there when the motor wakes if the scene names none.
    eng::Ref<ICameraMotorType> cameraMotorType;

    template <class V> void Fields(V& v) {
        v("isMainCameraMotor", isMainCameraMotor);
        v("cameraMotorType", cameraMotorType);
    }

    /// The motor's type: `cameraMotorType`, or the one on the motor's object (remembered); null when there is none.
    ICameraMotorType* MotorType();

    /// Wakes: becomes MAIN_MOTOR when flagged, introduces itself to its type and switches off a Camera on its object
    /// (a preview of the shot, which must not be shown).
    void OnCreated() override;

private:
    static void Reset() { MAIN_MOTOR.Reset(); }
    static inline eng::StaticReset RESET{&CameraMotor::Reset};
};

} // namespace Tavrin::Camera
