/*
 * Adds the animation components and their enums to the shared TypeRegistry. Animator and
 * LookAtConstraint are registered with Behavior as their second type, Humanoid with Component;
 * HumanBone is added as an enum beside the component that goes with it.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Humanoid.h"
#include "engine/anim/LookAtConstraint.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

void RegisterAnimTypes() {
    TypeRegistry& registry = TypeRegistry::Instance();
    registry.Register<Animator, Behavior>("Animator", "");
    registry.AddEnum(EnumOf<AnimatorParameterKind>());
    registry.AddEnum(EnumOf<AnimatorUpdateMode>());
    registry.AddEnum(EnumOf<AvatarIKGoal>());
    registry.AddEnum(EnumOf<AnimConditionMode>());
    registry.AddEnum(EnumOf<AnimLayerBlending>());
    registry.Register<Humanoid, Component>("Humanoid", "");
    registry.AddEnum(EnumOf<HumanBone>());
    registry.Register<LookAtConstraint, Behavior>("LookAtConstraint", "");
}

} // namespace eng
