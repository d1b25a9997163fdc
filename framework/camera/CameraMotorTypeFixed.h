#pragma once

#include "framework/camera/ICameraMotorType.h"

#include "framework/scripting/TargetDirection.h"

#include <string_view>

namespace Tavrin::Camera {

/// A fixed viewpoint: the camera stands at the motor and looks along `lookAt`, resolved for the motor's object (by
/// default its own forward).
class CameraMotorTypeFixed : public ICameraMotorType {
public:
    static constexpr std::string_view NAME = "Fixed Camera";

    Core::TargetDirection lookAt{Core::TargetDirection::Target::CurrentDirection};

    template <class V> void Fields(V& v) { v("lookAt", lookAt); }

    eng::Vector3 GetDirection(CameraController& camera, bool withoutSmoothing) override;
};

} // namespace Tavrin::Camera
