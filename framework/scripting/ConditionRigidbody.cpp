/*
 * Looks up the object, then its body, then the chosen property. The two lookups need separate null
 * tests because their failures give opposite answers.
 */
#include "framework/scripting/ConditionRigidbody.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::ConditionRigidbody::Condition>() {
    static const EnumInfo info{"ConditionRigidbody.Condition", {{"IsKinematic", 0}, {"IsSleeping", 1}}};
    return info;
}

namespace Tavrin::Core {

bool ConditionRigidbody::Check(eng::SceneObject* invoker) {
    const eng::SceneObject* object = target.GetSceneObject(invoker);
    if (object == nullptr) return true;
    const auto* body = object->GetComponent<eng::RigidBody>();
    if (body == nullptr) return false;
    // Only the kinematic flag is read from the body, at the moment of the check.
    return condition == Condition::IsKinematic ? body->isKinematic : false;
}

} // namespace Tavrin::Core
