/*
 * Resolves a motor at run time from the object a variable holds and passes it to the main camera's
 * controller.
 */
#include "framework/camera/ActionCameraChangeVariable.h"

#include "framework/camera/CameraActionSupport.h"

#include "framework/variables/Boxed.h"

#include "engine/core/SceneObject.h"

namespace Tavrin::Camera {

bool ActionCameraChangeVariable::InstantExecute(eng::SceneObject* target, Core::ActionArray&, int) {
    CameraController* controller = MainCameraController();
    if (controller == nullptr) return true;
    const Variables::Boxed value = variable.Get(target);
    // The held type is tested before As is called, so a variable of another type leaves the
    // current motor in place.
    if (!value.Is<eng::Ref<eng::SceneObject>>()) return true;
    const eng::SceneObject* object = value.As<eng::Ref<eng::SceneObject>>().Get();
    if (CameraMotor* motor = object != nullptr ? object->GetComponent<CameraMotor>() : nullptr)
        controller->ChangeCameraMotor(motor, transitionTime);
    return true;
}

} // namespace Tavrin::Camera
