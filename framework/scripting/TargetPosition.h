#pragma once

#include "framework/scripting/TargetVariable.h"

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>

namespace eng {
class SceneObject;
} // namespace eng

namespace Tavrin::Core {

/// A world-position selector (and, for some sources, a rotation) embedded in actions, resolved against the
/// run's invoker.
struct TargetPosition : TargetVariable {
    enum class Target : std::int32_t {
        Player = 0,
        Camera = 1,
        Invoker = 2,
        Transform = 3,
        Position = 4,
        LocalVariable = 5,
        GlobalVariable = 6,
        ListVariable = 7
    };

    Target target = Target::Position;
    /// Added to the Player, Camera, Invoker and Transform sources.
    eng::Vector3 offset;
    eng::Ref<eng::Transform> targetTransform;
    eng::Vector3 targetPosition;

    TargetPosition() = default;
    explicit TargetPosition(Target source) : target(source) {}

    /// World position. `offsetSpace` Self turns the offset by the reference object's rotation (not its
    /// scale); the Invoker source adds it in world axes whatever the space. (0, 0, 0) when the source has
    /// nothing to read.
    eng::Vector3 GetPosition(eng::SceneObject* invoker, eng::Space offsetSpace = eng::Space::World) const;
    /// The rotation of the player, the transform or the variable's object; the invoker's otherwise (identity
    /// without an invoker).
    eng::Quaternion GetRotation(eng::SceneObject* invoker) const;

    template <class V> void Fields(V& v) {
        v("target", target);
        v("offset", offset);
        v("targetTransform", targetTransform);
        v("targetPosition", targetPosition);
        v("local", local);
        v("global", global);
        v("list", list);
    }
};

/// The offset term of the selectors: `offset` as it is in World, turned by `reference`'s rotation in Self.
eng::Vector3 OffsetTerm(const eng::Transform& reference, eng::Vector3 offset, eng::Space offsetSpace);

} // namespace Tavrin::Core

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::TargetPosition::Target>();
