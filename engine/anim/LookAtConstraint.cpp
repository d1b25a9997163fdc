/*
 * Points an object at the weighted mean of its sources, changing its rotation only. Evaluate
 * returns early, leaving the last rotation in place, when there is no usable point.
 */
#include "engine/anim/LookAtConstraint.h"

#include "engine/math/Quaternion.h"

namespace eng {

void LookAtConstraint::SetSingleSource(Transform* source, float weight) {
    sources.clear();
    sources.push_back({Ref<Transform>(source), weight});
}

void LookAtConstraint::Evaluate() {
    if (!constraintActive) return;
    Vector3 sum;
    float total = 0.0f;
    for (const ConstraintSource& s : sources) {
        const Transform* t = s.sourceTransform.Get();
        if (t == nullptr || !(s.weight > 0.0f)) continue;
        sum += t->Position() * s.weight;
        total += s.weight;
    }
    if (!(total > 0.0f)) return;
    Transform& own = GetTransform();
    // Sources at x = 0 and x = 4 with weights 1 and 3 give a point at x = 3.
    const Vector3 direction = sum / total - own.Position();
    if (direction.Magnitude() <= 1e-5f) return;
    own.SetRotation(Quaternion::LookRotation(direction, worldUp) * Quaternion::Euler(rotationOffset));
}

} // namespace eng
