/*
 * Enters the camera classes in the engine's type registry, giving for each its base class, a name
 * and one shared namespace string. Registrations of the engine, scripting and character types run
 * first, then come the behaviours, the motor types, the actions and last the enums nested in some
 * of those classes. Nothing is kept here: what the function adds goes to the single registry
 * instance. A new camera class has to be added to this list by hand, since including its header
 * registers nothing by itself.
 */
#include "framework/camera/RegisterCameraTypes.h"

#include "framework/camera/ActionAdventureCamera.h"
#include "framework/camera/ActionCameraChange.h"
#include "framework/camera/ActionCameraChangeVariable.h"
#include "framework/camera/ActionCameraCullingMask.h"
#include "framework/camera/ActionCameraDamping.h"
#include "framework/camera/ActionCameraRotate.h"
#include "framework/camera/ActionCameraShakeBurst.h"
#include "framework/camera/ActionCameraShakeSustain.h"
#include "framework/camera/ActionFPSCamera.h"
#include "framework/camera/ActionFixedCamera.h"
#include "framework/camera/ActionFollowCamera.h"
#include "framework/camera/ActionRailwayCamera.h"
#include "framework/camera/ActionTargetCamera.h"
#include "framework/camera/CameraController.h"
#include "framework/camera/CameraMotor.h"
#include "framework/camera/CameraMotorTypeAdventure.h"
#include "framework/camera/CameraMotorTypeFirstPerson.h"
#include "framework/camera/CameraMotorTypeFixed.h"
#include "framework/camera/CameraMotorTypeFollow.h"
#include "framework/camera/CameraMotorTypeRailway.h"
#include "framework/camera/CameraMotorTypeTarget.h"
#include "framework/camera/CameraMotorTypeTween.h"
#include "framework/camera/ICameraMotorType.h"

#include "framework/characters/RegisterCharactersTypes.h"
#include "framework/scripting/RegisterScriptingTypes.h"

#include "engine/camera/CameraTypes.h"
#include "engine/core/TypeRegistry.h"

namespace Tavrin {

void RegisterCameraTypes() {
    using namespace Tavrin::Camera;
    // The eng:: qualifier is essential: inside namespace Tavrin the bare name finds this very
    // function, which would then call itself without end.
    eng::RegisterCameraTypes();
    RegisterScriptingTypes();
    RegisterCharactersTypes();
    constexpr const char* NS = "Tavrin.Camera";
    eng::TypeRegistry& registry = eng::TypeRegistry::Instance();
    // The first template argument is the class, the second its direct base. The name is a separate
    // string literal, so renaming a class in C++ leaves its registered name as it was until the
    // literal is edited too.
    registry.Register<CameraController, eng::Behavior>("CameraController", NS);
    registry.Register<CameraMotor, eng::Behavior>("CameraMotor", NS);
    // Entered ahead of the seven motor types below, which name it as their base instead of
    // eng::Behavior.
    registry.Register<ICameraMotorType, eng::Behavior>("ICameraMotorType", NS);
    registry.Register<CameraMotorTypeFixed, ICameraMotorType>("CameraMotorTypeFixed", NS);
    registry.Register<CameraMotorTypeRailway, ICameraMotorType>("CameraMotorTypeRailway", NS);
    registry.Register<CameraMotorTypeFollow, ICameraMotorType>("CameraMotorTypeFollow", NS);
    registry.Register<CameraMotorTypeTarget, ICameraMotorType>("CameraMotorTypeTarget", NS);
    registry.Register<CameraMotorTypeTween, ICameraMotorType>("CameraMotorTypeTween", NS);
    registry.Register<CameraMotorTypeFirstPerson, ICameraMotorType>("CameraMotorTypeFirstPerson", NS);
    registry.Register<CameraMotorTypeAdventure, ICameraMotorType>("CameraMotorTypeAdventure", NS);
    // The actions derive from Core::IAction, which this function does not register itself; the
    // calls at the top come first for such foundations.
    registry.Register<ActionAdventureCamera, Core::IAction>("ActionAdventureCamera", NS);
    registry.Register<ActionCameraChange, Core::IAction>("ActionCameraChange", NS);
    registry.Register<ActionCameraChangeVariable, Core::IAction>("ActionCameraChangeVariable", NS);
    registry.Register<ActionCameraCullingMask, Core::IAction>("ActionCameraCullingMask", NS);
    registry.Register<ActionCameraDamping, Core::IAction>("ActionCameraDamping", NS);
    registry.Register<ActionCameraRotate, Core::IAction>("ActionCameraRotate", NS);
    registry.Register<ActionCameraShakeBurst, Core::IAction>("ActionCameraShakeBurst", NS);
    registry.Register<ActionCameraShakeSustain, Core::IAction>("ActionCameraShakeSustain", NS);
    registry.Register<ActionFixedCamera, Core::IAction>("ActionFixedCamera", NS);
    registry.Register<ActionFollowCamera, Core::IAction>("ActionFollowCamera", NS);
    registry.Register<ActionFPSCamera, Core::IAction>("ActionFPSCamera", NS);
    registry.Register<ActionRailwayCamera, Core::IAction>("ActionRailwayCamera", NS);
    registry.Register<ActionTargetCamera, Core::IAction>("ActionTargetCamera", NS);
    // Each enum is described by its own EnumOf specialization and passed on as that description.
    // Adding an enumerator therefore means changing the specialization, not this list.
    registry.AddEnum(eng::EnumOf<ICameraMotorType::Projection>());
    registry.AddEnum(eng::EnumOf<CameraMotorTypeFirstPerson::RotateInput>());
    registry.AddEnum(eng::EnumOf<CameraMotorTypeFirstPerson::ModelManipulator>());
    registry.AddEnum(eng::EnumOf<CameraMotorTypeAdventure::InitDirection>());
    registry.AddEnum(eng::EnumOf<CameraMotorTypeAdventure::OrbitInput>());
    registry.AddEnum(eng::EnumOf<ActionCameraShakeSustain::Type>());
}

} // namespace Tavrin
