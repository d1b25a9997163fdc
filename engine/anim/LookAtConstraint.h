#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace eng {

/// Turns its object so that its forward axis (+z) points at the weighted mean of its sources' positions, then
/// applies `rotationOffset` in its own frame ([0, 180, 0] turns its back to them: a world-space canvas is read
/// from behind its +z axis). Evaluated in the late updates, after the frame's movement; nothing while
/// `constraintActive` is off, without a live source of positive weight, or with the point on the object.
class LookAtConstraint final : public Behavior {
public:
    /// One transform looked at and how much it counts.
    struct ConstraintSource {
        Ref<Transform> sourceTransform;
        float weight = 1.0f;

        template <class V> void Fields(V& v) {
            v("sourceTransform", sourceTransform);
            v("weight", weight);
        }
    };

    std::vector<ConstraintSource> sources;
    bool constraintActive = false;
    /// Euler degrees applied after the look rotation, in the object's own frame.
    Vector3 rotationOffset;
    /// The up direction kept as far as the look allows (world space).
    Vector3 worldUp{0.0f, 1.0f, 0.0f};

    template <class V> void Fields(V& v) {
        v("sources", sources);
        v("constraintActive", constraintActive);
        v("rotationOffset", rotationOffset);
        v("worldUp", worldUp);
    }

    /// Makes `source` the only source, at `weight`.
    void SetSingleSource(Transform* source, float weight = 1.0f);
    /// Turns the object now (also what the late update does).
    void Evaluate();

    void OnLateUpdate() override { Evaluate(); }
};

} // namespace eng
