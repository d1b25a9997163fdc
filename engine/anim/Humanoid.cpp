/*
 * Fills a table of bone transforms for a humanoid model, either from a skeleton already below the
 * object or from one built on the spot. OnCreated tries Adopt first and builds only when that
 * finds no hips, so a cloned model does not end up with two skeletons. Both paths leave their
 * result in bones_, which Bone and IsComplete read afterwards.
 */
#include "engine/anim/Humanoid.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/graphics/ShapeRenderer.h"

#include <string>
#include <vector>

namespace eng {

namespace {

/// A new object under `parent`, in the parent's scene (or in none, below a detached model), on its layer.
SceneObject& ChildOf(Transform& parent, std::string name) {
    SceneObject& owner = parent.Object();
    World& world = owner.GetWorld();
    Scene* scene = owner.GetScene();
    SceneObject& child =
        scene ? world.CreateObject(std::move(name), scene) : world.CreateDetachedObject(std::move(name));
    child.SetLayer(owner.Layer());
    child.GetTransform().SetParent(&parent, false);
    return child;
}

/// The first object named `name` below `root` (itself excluded), depth first in sibling order.
Transform* FindBelow(const Transform& root, std::string_view name) {
    // Children go on the stack in reverse, so the first sibling is on top and is visited first:
    // for children A and B the stack holds B, A.
    std::vector<Transform*> stack(root.Children().rbegin(), root.Children().rend());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (t->Object().Name() == name) return t;
        const auto& children = t->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(*it);
    }
    return nullptr;
}

} // namespace

std::array<Transform*, HUMAN_BONE_COUNT> BuildHumanoidSkeleton(SceneObject& model, float height,
                                                               const HumanoidLook* look) {
    std::array<Transform*, HUMAN_BONE_COUNT> bones{};
    // In enum order every parent comes before its children.
    for (std::size_t i = 0; i < HUMAN_BONE_COUNT; ++i) {
        const auto bone = static_cast<HumanBone>(i);
        const HumanBone parent = HumanBoneParent(bone);
        Transform& parentTransform =
            parent == HumanBone::Count ? model.GetTransform() : *bones[static_cast<std::size_t>(parent)];
        // Rest positions are in model space, so the parent's is subtracted to get a local one. At
        // 1.8 m the Spine sits at 1.116 and the Hips at 0.99, which leaves 0.126 up. Plain
        // subtraction is enough because no bone is rotated or scaled at rest.
        const Vector3 parentRest = parent == HumanBone::Count ? Vector3::zero : HumanBoneRestPosition(parent, height);
        SceneObject& object = ChildOf(parentTransform, std::string(HumanBoneName(bone)));
        Transform& t = object.GetTransform();
        t.SetLocalPosition(HumanBoneRestPosition(bone, height) - parentRest);
        bones[i] = &t;
        if (!look) continue;
        const HumanLimb limb = HumanBoneLimb(bone, height);
        // The suffix keeps the shape's name different from the bone's, so a later search by bone
        // name cannot pick the shape.
        SceneObject& shown = ChildOf(t, std::string(HumanBoneName(bone)) + "Limb");
        shown.GetTransform().SetLocalPosition(limb.center);
        auto& shape = shown.AddComponent<ShapeRenderer>();
        shape.shape = limb.shape;
        shape.size = limb.size;
        shape.color = limb.skin ? look->skinColor : look->color;
    }
    return bones;
}

void Humanoid::OnCreated() {
    // An adopted skeleton keeps its own proportions: height, limbs and the colours are not applied
    // to it.
    if (Adopt()) return;
    // Written as a negated range test so that NaN, which fails both comparisons, is replaced too.
    if (!(height >= MIN_HEIGHT && height <= MAX_HEIGHT)) {
        GetWorld().GetLog().Warning("Humanoid of '{}': height must be between {} and {} metres; using {}", Name(),
                                    MIN_HEIGHT, MAX_HEIGHT, DEFAULT_HEIGHT);
        height = DEFAULT_HEIGHT;
    }
    const HumanoidLook look{color, skinColor};
    const auto built = BuildHumanoidSkeleton(Object(), height, limbs ? &look : nullptr);
    for (std::size_t i = 0; i < HUMAN_BONE_COUNT; ++i)
        bones_[i] = built[i];
}

// Matches bones by exact name, and reports gaps and wrong parents as warnings without repairing
// them.
bool Humanoid::Adopt() {
    const Transform& root = GetTransform();
    Transform* hips = nullptr;
    for (Transform* child : root.Children())
        if (child->Object().Name() == HumanBoneName(HumanBone::Hips)) hips = child;
    if (!hips) return false;
    std::string missing, misplaced;
    for (std::size_t i = 0; i < HUMAN_BONE_COUNT; ++i) {
        const auto bone = static_cast<HumanBone>(i);
        Transform* t = bone == HumanBone::Hips ? hips : FindBelow(*hips, HumanBoneName(bone));
        bones_[i] = t;
        if (!t) {
            missing += (missing.empty() ? "" : ", ") + std::string(HumanBoneName(bone));
            continue;
        }
        const HumanBone parent = HumanBoneParent(bone);
        // The parent's entry was filled earlier in this loop. If the parent is missing, expected
        // is null and the child is not reported as misplaced: without a LeftLowerArm, a LeftHand
        // hung on the upper arm gives only the one warning.
        const Transform* expected = parent == HumanBone::Count ? &root : bones_[static_cast<std::size_t>(parent)].Get();
        if (expected && t->Parent() != expected)
            misplaced += (misplaced.empty() ? "" : ", ") + std::string(HumanBoneName(bone));
    }
    Log& log = GetWorld().GetLog();
    if (!missing.empty()) log.Warning("Humanoid of '{}': the skeleton lacks {}", Name(), missing);
    if (!misplaced.empty()) log.Warning("Humanoid of '{}': not under their parent bones: {}", Name(), misplaced);
    // True even with bones missing, so that OnCreated does not build a second skeleton beside a
    // partial one.
    return true;
}

Transform* Humanoid::Bone(HumanBone bone) const {
    // A negative value becomes a huge index here, so the one bound below rejects it along with
    // Count.
    const auto i = static_cast<std::size_t>(bone);
    return i < HUMAN_BONE_COUNT ? bones_[i].Get() : nullptr;
}

bool Humanoid::IsComplete() const {
    for (const auto& bone : bones_)
        if (!bone) return false;
    return true;
}

} // namespace eng
