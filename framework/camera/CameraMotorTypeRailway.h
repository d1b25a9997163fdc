#pragma once

#include "framework/camera/ICameraMotorType.h"

#include "framework/scripting/TargetDirection.h"
#include "framework/scripting/TargetPosition.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <string_view>
#include <vector>

namespace Tavrin::Camera {

/// A camera on a rail that follows a subject's progress along a line: while the subject (`target`) goes from
/// `targetPoints[0]` to `targetPoints[1]`, the camera slides from the motor's position to `cameraEndPoint`; before the
/// first point it stays at the motor, beyond the second at the end point. It looks along `lookAt`, resolved for the
/// moving head. Points are in world space.
class CameraMotorTypeRailway : public ICameraMotorType {
public:
    static constexpr std::string_view NAME = "Railway Camera";
    static constexpr eng::Vector3 CAM_DEFLT_ENDPOINT{5.0f, 0.0f, 0.0f};
    static constexpr eng::Vector3 TAR_DEFAULT_POINT1{0.0f, -5.0f, 0.0f};
    static constexpr eng::Vector3 TAR_DEFAULT_POINT2{5.0f, -5.0f, 0.0f};

    eng::Vector3 cameraEndPoint = CAM_DEFLT_ENDPOINT;
    /// The subject's line, from its first point to its second; fewer than two points make no line.
    std::vector<eng::Vector3> targetPoints{TAR_DEFAULT_POINT1, TAR_DEFAULT_POINT2};
    Core::TargetPosition target{Core::TargetPosition::Target::Player};
    Core::TargetDirection lookAt{Core::TargetDirection::Target::Player};
    /// The child "Motor Head" that rides the rail; made when the component wakes.
    eng::Ref<eng::SceneObject> cameraHead;

    template <class V> void Fields(V& v) {
        v("cameraEndPoint", cameraEndPoint);
        v("targetPoints", targetPoints);
        v("target", target);
        v("lookAt", lookAt);
    }

    /// The subject's progress along its line, in [0, 1].
    float Progress() const;

    void OnCreated() override;
    void UpdateMotor() override;
    eng::Vector3 GetPosition(CameraController& camera, bool withoutSmoothing) override;
    eng::Vector3 GetDirection(CameraController& camera, bool withoutSmoothing) override;
};

} // namespace Tavrin::Camera
