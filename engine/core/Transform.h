#pragma once

#include "engine/core/Component.h"
#include "engine/core/TransformChangeList.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace eng {

/// Space of a rotation or translation: the object's own axes or the world's.
enum class Space { Self, World };

/// Position, rotation and scale relative to the parent, and the place in the hierarchy. Every scene
/// object has exactly one, as its first component; it cannot be removed.
class Transform final : public Component {
public:
    /// Leaves its World's TransformChangeList.
    ~Transform() override;

    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        Touch();
    }
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion r);
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        Touch();
    }
    /// Euler degrees, each in [0, 360).
    Vector3 LocalEulerAngles() const;
    void SetLocalEulerAngles(Vector3 euler);

    Vector3 Position() const;
    void SetPosition(Vector3 p);
    Quaternion Rotation() const;
    void SetRotation(Quaternion r);
    Vector3 EulerAngles() const;
    void SetEulerAngles(Vector3 euler);
    /// World scale as the product of the scales up the hierarchy (exact without rotated, non-uniform parents).
    Vector3 LossyScale() const;
    void SetPositionAndRotation(Vector3 p, Quaternion r);

    /// The object's +z, +x and +y axes in world space.
    Vector3 Forward() const;
    Vector3 Right() const;
    Vector3 Up() const;
    /// Turns the object so +z points along `forward`.
    void SetForward(Vector3 forward);
    void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3{0, 1, 0});

    Transform* Parent() const { return parent_; }
    /// Moves under `parent` (null: to the root of its scene). With `worldPositionStays` the world pose is
    /// kept, otherwise the local one. Making an object its own ancestor is refused with an error.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& Children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    Transform& Root();
    const Transform& Root() const;
    /// A descendant by name: a direct child, or a "/"-separated path of child names.
    Transform* Find(std::string_view path) const;
    /// True when this transform is `parent` or lies below it.
    bool IsChildOf(const Transform& parent) const;

    Vector3 TransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const;
    /// A vector, affected by rotation and scale but not position.
    Vector3 TransformVector(Vector3 v) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 InverseTransformDirection(Vector3 d) const;
    Vector3 InverseTransformVector(Vector3 v) const;

    void Translate(Vector3 translation, Space relativeTo = Space::Self);
    void Rotate(Vector3 eulers, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float angle, Space relativeTo = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float angle);

    /// Increases on every change of this transform's local pose or parent.
    std::uint64_t Version() const { return version_; }

private:
    friend class SceneObject;
    friend class TransformChangeList;
    friend class World;

    // Every change of the local pose or the parent comes through here: counted, and listed for the readers of the
    // World's TransformChangeList (a compare, unless it is the first change since a reader's last read).
    void Touch() {
        ++version_;
        if (changes_->MustRecord(changeSlot_)) changes_->Record(*this);
    }

    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{0, 0, 0, 1};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::uint64_t version_ = 0;
    TransformChangeList* changes_ = nullptr; // the World's, set when the object is made
    std::int32_t changeSlot_ = -1;           // place in *changes_, -1 when not listed
};

} // namespace eng
