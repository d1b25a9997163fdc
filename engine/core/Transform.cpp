/*
 * Computes world poses on demand by walking up the parent chain, and writes them back as local
 * values. Only the local position, rotation and scale are stored, so moving a parent moves its
 * descendants without touching them. World setters convert through the parent and end in the local
 * setters, which call Touch to count and list the change. SetParent relinks the hierarchy, keeps
 * the world pose if asked and then brings the object's active state in line.
 */
#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <algorithm>

namespace eng {

namespace {
// A zero scale on an axis cannot be inverted; the result is 0 there instead of an infinity or NaN
// that would spread through later poses.
float SafeDiv(float a, float b) {
    return b == 0.0f ? 0.0f : a / b;
}
} // namespace

Transform::~Transform() {
    // A slot of -1 means the transform is not listed; a listed one must leave, or the change list
    // would keep a pointer to a destroyed object.
    if (changeSlot_ >= 0) changes_->Forget(*this);
}

void Transform::SetLocalRotation(Quaternion r) {
    localRotation_ = Quaternion::Normalize(r);
    Touch();
}

Vector3 Transform::LocalEulerAngles() const {
    return localRotation_.EulerAngles();
}
void Transform::SetLocalEulerAngles(Vector3 euler) {
    SetLocalRotation(Quaternion::Euler(euler));
}

Vector3 Transform::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::Rotation() const {
    return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion r) {
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->Rotation()) * r : r);
}

Vector3 Transform::EulerAngles() const {
    return Rotation().EulerAngles();
}
void Transform::SetEulerAngles(Vector3 euler) {
    SetRotation(Quaternion::Euler(euler));
}

Vector3 Transform::LossyScale() const {
    return parent_ ? Vector3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion r) {
    SetPosition(p);
    SetRotation(r);
}

Vector3 Transform::Forward() const {
    return Rotation() * Vector3::forward;
}
Vector3 Transform::Right() const {
    return Rotation() * Vector3::right;
}
Vector3 Transform::Up() const {
    return Rotation() * Vector3::up;
}

void Transform::SetForward(Vector3 forward) {
    SetRotation(Quaternion::LookRotation(forward, Vector3::up));
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 d = worldPoint - Position();
    if (d.SqrMagnitude() == 0.0f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    World& w = GetWorld();
    // IsChildOf also counts the transform itself, so this catches parenting to itself as well as
    // to a descendant; either would make the upward walks endless.
    if (parent && parent->IsChildOf(*this)) {
        w.GetLog().Error("Cannot make '{}' a child of its own descendant '{}'", Name(), parent->Name());
        return;
    }
    if (parent && &parent->GetWorld() != &w) {
        w.GetLog().Error("Cannot parent '{}' to an object of another world", Name());
        return;
    }
    // The world pose has to be read while the old parent is still linked, as each getter walks
    // through parent_.
    Vector3 worldPos = Position();
    Quaternion worldRot = Rotation();
    Vector3 worldScale = LossyScale();

    SceneObject& self = Object();
    // Read before unlinking, because SceneRegistry::RemoveRoot clears the scene pointer of a root.
    Scene* scene = self.GetScene();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), this));
    } else {
        w.RemoveRoot(self);
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
    } else if (scene) {
        w.AddRoot(self, *scene);
    }
    if (worldPositionStays) {
        if (parent_) {
            localPosition_ = parent_->InverseTransformPoint(worldPos);
            localRotation_ = Quaternion::Normalize(Quaternion::Inverse(parent_->Rotation()) * worldRot);
            // Divides the lossy scales axis by axis: world scale 6 under a parent scale of 2
            // becomes local 3.
            Vector3 ps = parent_->LossyScale();
            localScale_ = {SafeDiv(worldScale.x, ps.x), SafeDiv(worldScale.y, ps.y), SafeDiv(worldScale.z, ps.z)};
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    Touch();
    // Compared with the state from before the move: an object that is itself active must go
    // inactive under an inactive parent, and active again when moved out.
    bool inHierarchy = self.ActiveSelf() && (parent_ == nullptr || parent_->Object().ActiveInHierarchy());
    if (inHierarchy != self.ActiveInHierarchy() && !self.IsDestroyed()) {
        if (inHierarchy)
            w.Activate(self);
        else
            w.Deactivate(self);
    }
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int Transform::SiblingIndex() const {
    if (parent_) {
        const auto& list = parent_->children_;
        return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
    }
    if (Scene* s = Object().GetScene()) {
        const auto& roots = s->Roots();
        auto it = std::find(roots.begin(), roots.end(), &Object());
        return static_cast<int>(it - roots.begin());
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    // The index is the final place, counted after the item is taken out: moving A to 2 in A, B, C,
    // D leaves B, C, D and then gives B, C, A, D. Indexes out of range are clamped to the ends.
    auto move = [index](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        int n = static_cast<int>(list.size());
        int at = index < 0 ? 0 : (index > n ? n : index);
        list.insert(list.begin() + at, item);
    };
    if (parent_) {
        move(parent_->children_, this);
    } else if (Scene* s = Object().GetScene()) {
        move(s->roots_, &Object());
    }
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

const Transform& Transform::Root() const {
    const Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

// Descends one name per step and commits to the first child that matches, so a later sibling of
// the same name is not tried when the rest of the path fails. An empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_) {
            if (c->Object().Name() == name) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform& parent) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &parent) return true;
    return false;
}

// Scales, rotates, then offsets into the parent's space and lets the parent do the same. For an
// unrotated root at x 1 with scale 2, point x 2 becomes 1 + 2 * 2 = 5.
Vector3 Transform::TransformPoint(Vector3 p) const {
    Vector3 local = localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
    return parent_ ? parent_->TransformPoint(local) : local;
}

Vector3 Transform::TransformDirection(Vector3 d) const {
    return Rotation() * d;
}

Vector3 Transform::TransformVector(Vector3 v) const {
    Vector3 local = localRotation_ * Vector3::Scale(localScale_, v);
    return parent_ ? parent_->TransformVector(local) : local;
}

// Undoes TransformPoint in reverse order, outermost ancestor first: with the same numbers, x 5
// gives (5 - 1) / 2 = 2.
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    Vector3 r = Quaternion::Inverse(localRotation_) * (inParent - localPosition_);
    return {SafeDiv(r.x, localScale_.x), SafeDiv(r.y, localScale_.y), SafeDiv(r.z, localScale_.z)};
}

Vector3 Transform::InverseTransformDirection(Vector3 d) const {
    return Quaternion::Inverse(Rotation()) * d;
}

Vector3 Transform::InverseTransformVector(Vector3 v) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformVector(v) : v;
    Vector3 r = Quaternion::Inverse(localRotation_) * inParent;
    return {SafeDiv(r.x, localScale_.x), SafeDiv(r.y, localScale_.y), SafeDiv(r.z, localScale_.z)};
}

void Transform::Translate(Vector3 translation, Space relativeTo) {
    if (relativeTo == Space::Self)
        SetPosition(Position() + TransformDirection(translation));
    else
        SetPosition(Position() + translation);
}

// The side of the product picks the axes: multiplying on the right of the local rotation turns
// about the object's own axes, on the left of the world rotation about the world's.
void Transform::Rotate(Vector3 eulers, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulers);
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * Rotation());
}

void Transform::Rotate(Vector3 axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
    else
        SetRotation(Quaternion::AngleAxis(angle, axis) * Rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    // Rotates the offset from the pivot: half a turn about y takes x 3 around x 1 to 1 - 2 = -1.
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

} // namespace eng
