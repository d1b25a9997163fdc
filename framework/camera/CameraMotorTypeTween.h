#pragma once

#include "framework/camera/ICameraMotorType.h"

#include "framework/core/Easing.h"
#include "framework/scripting/TargetDirection.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <string_view>

namespace Tavrin::Camera {

/// A timed move: from the moment the motor becomes active, its head glides from the motor's position to
/// `cameraEndPoint` (world space) over `duration` seconds along `easing`, each axis on its own, and stays there; the
/// camera looks along `lookAt`, resolved for the head.
class CameraMotorTypeTween : public ICameraMotorType {
public:
    static constexpr std::string_view NAME = "Tween Camera";
    static constexpr eng::Vector3 CAMERA_END{5.0f, 0.0f, 0.0f};

    eng::Vector3 cameraEndPoint = CAMERA_END;
    /// Seconds of game time.
    float duration = 2.0f;
    Core::Easing::EaseType easing = Core::Easing::EaseType::Linear;
    Core::TargetDirection lookAt{Core::TargetDirection::Target::CurrentDirection};
    /// Game time the glide began (when the motor was last enabled).
    float beginTime = 0.0f;
    /// The child "Motor Head" that glides; made when the component wakes.
    eng::Ref<eng::SceneObject> cameraHead;

    template <class V> void Fields(V& v) {
        v("cameraEndPoint", cameraEndPoint);
        v("duration", duration);
        v("easing", easing);
        v("lookAt", lookAt);
    }

    void OnCreated() override;
    /// Starts the glide.
    void EnableMotor() override;
    void UpdateMotor() override;
    eng::Vector3 GetPosition(CameraController& camera, bool withoutSmoothing) override;
    eng::Vector3 GetDirection(CameraController& camera, bool withoutSmoothing) override;
};

} // namespace Tavrin::Camera
