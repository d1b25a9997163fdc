/*
 * Sets or ends the single sustained shake the controller holds, depending on `type`.
 */
#include "framework/camera/ActionCameraShakeSustain.h"

#include "framework/camera/CameraActionSupport.h"
#include "framework/camera/CameraShake.h"

// The numbers here must match the enumerators' values in the header.
template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Camera::ActionCameraShakeSustain::Type>() {
    static const EnumInfo info{"ActionCameraShakeSustain.Type", {{"StartShake", 0}, {"StopShake", 1}}};
    return info;
}

namespace Tavrin::Camera {

bool ActionCameraShakeSustain::InstantExecute(eng::SceneObject* target, Core::ActionArray&, int) {
    CameraController* controller = MainCameraController();
    if (controller == nullptr) return true;
    if (type == Type::StopShake) {
        controller->StopSustainShake(fadeTime);
        return true;
    }
    // The duration is passed as 0: the controller applies neither easing nor the completion check
    // to a sustained shake, and fadeTime matters only for stopping.
    controller->SetSustainShake(CameraShake(GetWorld(), 0.0f, roughness, magnitude, shakePosition, shakeRotation,
                                            setOrigin ? origin.GetTransform(target) : nullptr, radius));
    return true;
}

} // namespace Tavrin::Camera
