/*
 * Builds an object's world matrix by walking up its parents.
 */
#include "engine/graphics/WorldMatrix.h"

#include "engine/core/Transform.h"

namespace eng {

Matrix4x4 LocalToWorldMatrix(const Transform& transform) {
    Matrix4x4 m = Matrix4x4::TRS(transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale());
    // Each parent multiplies from the left, so the object's own transform applies first and the
    // root's last.
    for (const Transform* p = transform.Parent(); p; p = p->Parent())
        m = Matrix4x4::TRS(p->LocalPosition(), p->LocalRotation(), p->LocalScale()) * m;
    return m;
}

} // namespace eng
