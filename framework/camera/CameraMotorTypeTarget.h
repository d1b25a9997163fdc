#pragma once

#include "framework/camera/ICameraMotorType.h"

#include "framework/scripting/TargetPosition.h"
#include "framework/scripting/TargetSceneObject.h"

#include <string_view>

namespace Tavrin::Camera {

/// An over-the-shoulder shot of a subject looking at a target: every frame the motor stands `anchorDistance` behind
/// the anchor point (the anchor's position plus `anchorOffset` in the anchor's axes), on the far side from `target`,
/// moved `horizontalOffset` to its right, and looks the way from the anchor point to the target. An anchor that
/// resolves to nothing leaves the motor where it was.
class CameraMotorTypeTarget : public ICameraMotorType {
public:
    static constexpr std::string_view NAME = "Target Camera";

    float anchorDistance = 3.0f;
    float horizontalOffset = 0.5f;
    Core::TargetSceneObject anchor{Core::TargetSceneObject::Target::Player};
    eng::Vector3 anchorOffset;
    Core::TargetPosition target{Core::TargetPosition::Target::Player};

    template <class V> void Fields(V& v) {
        v("anchorDistance", anchorDistance);
        v("horizontalOffset", horizontalOffset);
        v("anchor", anchor);
        v("anchorOffset", anchorOffset);
        v("target", target);
    }

    void UpdateMotor() override;
};

} // namespace Tavrin::Camera
