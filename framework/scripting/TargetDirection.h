#pragma once

#include "framework/scripting/TargetVariable.h"

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

#include <cstdint>

namespace eng {
class SceneObject;
} // namespace eng

namespace Tavrin::Core {

/// A direction selector: the unit direction from the invoker towards the chosen point, or the invoker's
/// forward axis.
struct TargetDirection : TargetVariable {
    enum class Target : std::int32_t {
        Player = 0,
        Camera = 1,
        CurrentDirection = 2,
        Transform = 3,
        Point = 4,
        LocalVariable = 5,
        GlobalVariable = 6,
        ListVariable = 7
    };

    Target target = Target::CurrentDirection;
    eng::Vector3 offset;
    eng::Ref<eng::Transform> targetTransform;
    eng::Vector3 targetPoint;

    TargetDirection() = default;
    explicit TargetDirection(Target source) : target(source) {}

    /// Unit vector, or zero when the point coincides with the invoker or the source has no object (a missing
    /// player is zero, not the direction to the origin). Without an invoker the origin stands for it.
    eng::Vector3 GetDirection(eng::SceneObject* invoker, eng::Space offsetSpace = eng::Space::World) const;

    template <class V> void Fields(V& v) {
        v("target", target);
        v("offset", offset);
        v("targetTransform", targetTransform);
        v("targetPoint", targetPoint);
        v("local", local);
        v("global", global);
        v("list", list);
    }
};

} // namespace Tavrin::Core

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::TargetDirection::Target>();
