#pragma once

#include "framework/camera/ICameraMotorType.h"

#include "framework/scripting/TargetDirection.h"
#include "framework/scripting/TargetSceneObject.h"

#include <string_view>

namespace Tavrin::Camera {

/// A follow shot: every frame the motor moves to the anchor's position plus `anchorOffset` (world axes, not turned
/// with the anchor) and the camera there looks along `lookAt`, resolved for the motor. An anchor that resolves to
/// nothing leaves the motor where it was.
class CameraMotorTypeFollow : public ICameraMotorType {
public:
    static constexpr std::string_view NAME = "Follow Camera";

    Core::TargetSceneObject anchor{Core::TargetSceneObject::Target::Player};
    eng::Vector3 anchorOffset{0.0f, 2.0f, -3.0f};
    Core::TargetDirection lookAt{Core::TargetDirection::Target::Player};

    template <class V> void Fields(V& v) {
        v("anchor", anchor);
        v("anchorOffset", anchorOffset);
        v("lookAt", lookAt);
    }

    void UpdateMotor() override;
    eng::Vector3 GetDirection(CameraController& camera, bool withoutSmoothing) override;
};

} // namespace Tavrin::Camera
