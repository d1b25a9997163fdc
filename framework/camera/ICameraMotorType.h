#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <string_view>

namespace Tavrin::Camera {

class CameraController;
class CameraMotor;

/// What a camera motor computes: where the camera should be and where it should look, every frame. Sits on the
/// motor's object beside its CameraMotor. Every enabled motor type is updated once per frame, active or not, right
/// before the camera controllers follow their motors (after every late update, so the types see the frame's final
/// poses); only the active type is read.
class ICameraMotorType : public eng::Behavior {
public:
    static constexpr std::string_view NAME = "ICameraMotor";
    /// The kind of lens the type asks for when it sets the camera's properties.
    enum class Projection : std::int32_t { Orthographic = 0, Perspective = 1 };

    /// The motor this type belongs to; set by the motor when it wakes.
    eng::Ref<CameraMotor> cameraMotor;
    /// Whether the controller gives the camera this type's projection and lens while it is active.
    bool setCameraProperties = false;
    Projection projection = Projection::Perspective;
    /// Half the view's height in world units (orthographic).
    float cameraSize = 5.0f;
    /// Vertical field of view in degrees (perspective).
    float fieldOfView = 60.0f;

    template <class V> void Fields(V& v) {
        v("setCameraProperties", setCameraProperties);
        v("projection", projection);
        v("cameraSize", cameraSize);
        v("fieldOfView", fieldOfView);
    }

    /// Stores the motor.
    void Initialize(CameraMotor& motor);

    /// The controller made this type the active one. Base: nothing.
    virtual void EnableMotor() {}
    /// The controller left this type. Base: nothing.
    virtual void DisableMotor() {}
    /// The per-frame step. Base: nothing.
    virtual void UpdateMotor() {}
    /// Where the camera should be (world space); `withoutSmoothing` asks for the settled answer (a cut). Base: the
    /// motor object's position.
    virtual eng::Vector3 GetPosition(CameraController& camera, bool withoutSmoothing);
    /// Where the camera should look (world space, unit length or zero). Base: the motor object's forward.
    virtual eng::Vector3 GetDirection(CameraController& camera, bool withoutSmoothing);
    /// Whether the controller smooths towards GetPosition outside transitions. Base: true.
    virtual bool UseSmoothPosition() { return true; }
    /// Whether the controller smooths towards GetDirection outside transitions. Base: true.
    virtual bool UseSmoothRotation() { return true; }

    /// Joins the World's per-frame camera step.
    void OnEnabled() override;
    /// Leaves it.
    void OnDisabled() override;

protected:
    ICameraMotorType() = default;

    /// Game time in seconds, as the motors count it.
    float Now() const;
};

} // namespace Tavrin::Camera

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Camera::ICameraMotorType::Projection>();
