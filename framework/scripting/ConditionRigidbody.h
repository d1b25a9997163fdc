#pragma once

#include "framework/core/ICondition.h"
#include "framework/scripting/TargetSceneObject.h"

#include "engine/core/Fields.h"

#include <cstdint>

namespace Tavrin::Core {

/// A question about the selected object's rigid body. An absent object answers true (kept as level scripts
/// expect it); an object without a body answers false.
class ConditionRigidbody : public ICondition {
public:
    using ICondition::Check;

    enum class Condition : std::int32_t { IsKinematic = 0, IsSleeping = 1 };

    TargetSceneObject target{TargetSceneObject::Target::SceneObject};
    Condition condition = Condition::IsKinematic;

    /// IsSleeping is false for every body: nothing is simulated yet, so no body ever comes to rest.
    bool Check(eng::SceneObject* invoker) override;

    template <class V> void Fields(V& v) {
        v("target", target);
        v("condition", condition);
    }
};

} // namespace Tavrin::Core

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::ConditionRigidbody::Condition>();
