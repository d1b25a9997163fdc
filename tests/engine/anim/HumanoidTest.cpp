/*
 * Checks a component that gives an object a skeleton of child objects, one for each bone, sized by
 * a height and shown by simple shapes. If the object already has bones, as a copy or a hand-made
 * model does, the component takes those over and builds nothing. The tests go through bones by
 * index and compare hierarchy, positions, colours and warnings. They read the bones right after
 * the component is added, without stepping a frame.
 */
#include "engine/anim/Humanoid.h"

#include "engine/anim/AnimTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/graphics/GraphicsTypes.h"
#include "engine/graphics/ShapeRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/ResourceLoader.h"
#include "engine/scene/SceneFile.h"
#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using eng::HumanBone;
using eng::Humanoid;
using eng::LogLevel;
using eng::Transform;
using eng::Vector3;

constexpr std::size_t N = eng::HUMAN_BONE_COUNT;

// The index must be below N; N itself would give HumanBone::Count, which is no bone.
HumanBone BoneAt(std::size_t i) {
    return static_cast<HumanBone>(i);
}

class HumanoidTest : public test::WorldFixture {
protected:
    // The scene file test names its component by type in JSON, so the types are registered before
    // any test body runs.
    HumanoidTest() {
        eng::RegisterAnimTypes();
        eng::RegisterGraphicsTypes();
    }
    // The height goes to the component's constructor, and the skeleton is there when this returns.
    Humanoid& Make(float height = Humanoid::DEFAULT_HEIGHT, std::string name = "Zombie") {
        return W().CreateObject(std::move(name)).AddComponent<Humanoid>(height);
    }
};

TEST_F(HumanoidTest, EveryBoneIsThereUnderItsParentWithALimbThatShowsIt) {
    Humanoid& h = Make();
    ASSERT_TRUE(h.IsComplete());
    for (std::size_t i = 0; i < N; ++i) {
        const HumanBone bone = BoneAt(i);
        const std::string name(eng::HumanBoneName(bone));
        Transform* t = h.Bone(bone);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_EQ(t->Object().Name(), name);
        const HumanBone parent = eng::HumanBoneParent(bone);
        // HumanBone::Count as a parent means "none": such a bone hangs directly from the model's
        // own transform.
        const Transform* expected = parent == HumanBone::Count ? &h.GetTransform() : h.Bone(parent);
        EXPECT_EQ(t->Parent(), expected) << name;
        EXPECT_TRUE(t->IsChildOf(h.GetTransform())) << name;
        // With no rotation at rest, bone offsets simply add up along the model's axes, and any
        // rotation found later is pose.
        EXPECT_EQ(t->LocalRotation(), eng::Quaternion::identity) << name;

        // The visible part is a child of its bone, named after it, such as HeadLimb under Head, so
        // it follows the bone's turns.
        const Transform* limb = t->Find(name + "Limb");
        ASSERT_NE(limb, nullptr) << name;
        const auto* shape = limb->Object().GetComponent<eng::ShapeRenderer>();
        ASSERT_NE(shape, nullptr) << name;
        const bool skin = bone == HumanBone::Head || bone == HumanBone::Neck || bone == HumanBone::LeftHand ||
                          bone == HumanBone::RightHand;
        EXPECT_EQ(shape->color, skin ? h.skinColor : h.color) << name;
    }
    // Count is a valid question with a null answer, not an index one past the last bone.
    EXPECT_EQ(h.Bone(HumanBone::Count), nullptr);
    // The chain from a hand to the hips.
    std::vector<std::string> chain;
    // Walks up until the model's transform, which is left out of the list. The null test ends the
    // loop if the bone is not attached to the model, so a broken chain fails the comparison
    // instead of crashing.
    for (const Transform* t = h.Bone(HumanBone::LeftHand); t && t != &h.GetTransform(); t = t->Parent())
        chain.push_back(t->Object().Name());
    EXPECT_EQ(chain, (std::vector<std::string>{"LeftHand", "LeftLowerArm", "LeftUpperArm", "Chest", "Spine", "Hips"}));
    EXPECT_LT(h.Bone(HumanBone::LeftHand)->Position().x, 0.0f) << "the left side is at -x, facing +z";
    EXPECT_GT(h.Bone(HumanBone::RightFoot)->Position().x, 0.0f);

    Humanoid& bare = W().CreateObject("Bare").AddComponent<Humanoid>();
    EXPECT_EQ(bare.GetTransform().Find("Hips/Spine/Chest/Head"), nullptr) << "only the map's nesting";
    EXPECT_NE(bare.GetTransform().Find("Hips/Spine/Chest/Neck/Head"), nullptr);
}

TEST_F(HumanoidTest, ProportionsScaleWithHeightInTheModelsPose) {
    // This model stays at the origin, unturned, so its world positions are also model-space
    // positions and can be scaled directly.
    const Humanoid& reference = Make(1.8f, "Reference");
    for (float height : {0.9f, 1.8f, 2.2f}) {
        Humanoid& h = Make(height, "Scaled");
        // Moving and turning the model shows that the bones follow it. InverseTransformPoint below
        // takes that movement out again before the comparison.
        h.GetTransform().SetPosition({10, 0, 0});
        h.GetTransform().SetEulerAngles({0, 90, 0});
        // For height 0.9 this is 0.5, so each offset and limb size must be half the reference's.
        const float k = height / 1.8f;
        for (std::size_t i = 0; i < N; ++i) {
            const HumanBone bone = BoneAt(i);
            const Vector3 local = h.GetTransform().InverseTransformPoint(h.Bone(bone)->Position());
            const Vector3 expected = reference.Bone(bone)->Position() * k;
            EXPECT_LT(Vector3::Distance(local, expected), 1e-4f) << eng::HumanBoneName(bone) << " at " << height;
            // Relies on the limb being the first child, ahead of child bones. If a bone came first
            // there would be no ShapeRenderer on it and the pointer below would be null.
            const auto* shape = h.Bone(bone)->GetChild(0)->Object().GetComponent<eng::ShapeRenderer>();
            const auto* refShape = reference.Bone(bone)->GetChild(0)->Object().GetComponent<eng::ShapeRenderer>();
            EXPECT_LT(Vector3::Distance(shape->size, refShape->size * k), 1e-4f) << eng::HumanBoneName(bone);
        }
        // Head to feet: the top of the head at the height, the soles on the ground.
        const eng::HumanLimb head = eng::HumanBoneLimb(HumanBone::Head, height);
        const eng::HumanLimb foot = eng::HumanBoneLimb(HumanBone::LeftFoot, height);
        // A rest position is the joint, and the limb's centre is an offset from it. Adding half
        // the size gives the top of the head; for the foot, subtracting half gives the sole.
        EXPECT_NEAR(eng::HumanBoneRestPosition(HumanBone::Head, height).y + head.center.y + head.size.y / 2, height,
                    0.01f * height);
        EXPECT_NEAR(eng::HumanBoneRestPosition(HumanBone::LeftFoot, height).y + foot.center.y - foot.size.y / 2, 0,
                    0.005f * height);
        // The legs are a little under half the height.
        EXPECT_NEAR(h.Bone(HumanBone::Hips)->Position().y / height, 0.55f, 1e-4f);
        W().DestroyImmediate(h.Object());
    }
}

TEST_F(HumanoidTest, SceneFilesSetItUpAndAHeightOutOfRangeIsReplaced) {
    eng::ResourceLoader resources("content");
    struct Case {
        const char* json;
        float height;
        bool limbs;
        // Null means that the case must log no warning at all, not merely that the text is
        // unchecked.
        const char* warning;
    };
    const std::vector<Case> cases = {
        {R"({"type": "Humanoid", "height": 1.2, "limbs": false})", 1.2f, false, nullptr},
        {R"({"type": "Humanoid", "color": "#ff0000"})", 1.8f, true, nullptr},
        {R"({"type": "Humanoid", "height": -1})", 1.8f, true,
         "Humanoid of 'Walker': height must be between 0.1 and 100 metres; using 1.8"},
        {R"({"type": "Humanoid", "height": 1e9})", 1.8f, true, "height must be between"},
    };
    eng::Scene& scene = W().CreateScene("T");
    for (const Case& c : cases) {
        const std::string text =
            std::string(R"({"objects": [{"id": "w", "name": "Walker", "components": [)") + c.json + "]}]}";
        std::vector<eng::LoadError> errors;
        auto file = eng::SceneFile::Parse(text, "content/scenes/T.json", resources, errors);
        ASSERT_TRUE(file) << c.json << ": " << (errors.empty() ? "" : errors.front().ToString());
        // Starts after parsing and anew for each case, so the warnings counted are those of
        // building the objects. An out-of-range number therefore parses and is replaced only when
        // the component is set up.
        eng::LogCapture log(W().GetLog());
        auto roots = file->Instantiate(W(), scene);
        ASSERT_EQ(roots.size(), 1u);
        const Humanoid* h = roots[0]->GetComponent<Humanoid>();
        ASSERT_NE(h, nullptr);
        ASSERT_TRUE(h->IsComplete()) << c.json;
        // The head joint sits at 0.88 of the height, so its position tells which height was really
        // used: 1.056 for 1.2, and 1.584 when 1.8 takes the place of a bad value.
        EXPECT_NEAR(h->Bone(HumanBone::Head)->Position().y, 0.88f * c.height, 1e-4) << c.json;
        // No bone hangs from the head, so its child count is the limb alone.
        EXPECT_EQ(h->Bone(HumanBone::Head)->ChildCount(), c.limbs ? 1 : 0) << c.json;
        if (c.warning)
            EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning)) << c.json;
        else
            EXPECT_EQ(log.Count(LogLevel::Warning), 0) << c.json;
        W().DestroyImmediate(*roots[0]);
    }

    std::vector<eng::LoadError> errors;
    // A value of the wrong type is stricter than one out of range: parsing gives no file, and the
    // error names the place in the JSON.
    EXPECT_FALSE(
        eng::SceneFile::Parse(R"({"objects": [{"id": "w", "components": [{"type": "Humanoid", "height": "tall"}]}]})",
                              "content/scenes/T.json", resources, errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.front().ToString(), "content/scenes/T.json: /objects/0/components/0/height: expected a number");
}

TEST_F(HumanoidTest, ACopyTakesItsOwnBonesAndAWrittenOutSkeletonIsAdopted) {
    Humanoid& original = Make(1.5f);
    // Bending one arm first makes the later comparison mean something; at rest both rotations
    // would be identity even if the pose were lost.
    original.Bone(HumanBone::LeftLowerArm)->SetLocalEulerAngles({-30, 0, 0});
    eng::SceneObject* copy = eng::Instantiate(original.Object(), Vector3{3, 0, 0});
    ASSERT_NE(copy, nullptr);
    const Humanoid* h = copy->GetComponent<Humanoid>();
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(h->IsComplete());
    EXPECT_EQ(copy->GetTransform().ChildCount(), 1) << "one skeleton, not a second one built";
    // The copy's bones must lie under the copy. Pointers still aimed at the original's skeleton
    // would pass IsComplete but fail here.
    for (std::size_t i = 0; i < N; ++i)
        EXPECT_TRUE(h->Bone(BoneAt(i))->IsChildOf(copy->GetTransform())) << eng::HumanBoneName(BoneAt(i));
    EXPECT_EQ(h->Bone(HumanBone::LeftLowerArm)->LocalRotation(),
              original.Bone(HumanBone::LeftLowerArm)->LocalRotation())
        << "the copy's pose is the original's";

    // A skeleton of a few bones only, one of them in the wrong place: taken as it is, with a warning.
    eng::SceneObject& model = W().CreateObject("Partial");
    auto boneUnder = [this](const char* name, Transform& parent) -> Transform& {
        Transform& t = W().CreateObject(name).GetTransform();
        t.SetParent(&parent, false);
        return t;
    };
    Transform& hips = boneUnder("Hips", model.GetTransform());
    boneUnder("Spine", hips);
    // In a built skeleton Chest hangs from Spine; here it is put beside it. It is still found by
    // name and used, and only the warning tells of the wrong parent.
    Transform& chest = boneUnder("Chest", hips);
    // Must exist before the component is added, since that is when the skeleton is looked over and
    // the warnings are logged.
    eng::LogCapture log(W().GetLog());
    const Humanoid& partial = model.AddComponent<Humanoid>();
    EXPECT_FALSE(partial.IsComplete());
    EXPECT_EQ(partial.Bone(HumanBone::Hips), &hips);
    EXPECT_EQ(partial.Bone(HumanBone::Chest), &chest);
    EXPECT_EQ(partial.Bone(HumanBone::Head), nullptr);
    EXPECT_EQ(model.GetTransform().ChildCount(), 1) << "nothing built beside it";
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "Humanoid of 'Partial': the skeleton lacks Neck, Head, LeftUpperArm, "));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Humanoid of 'Partial': not under their parent bones: Chest"));

    // No frame runs between this and the check, so the bone reads as missing from the moment
    // Destroy is called.
    W().Destroy(chest.Object());
    EXPECT_EQ(partial.Bone(HumanBone::Chest), nullptr) << "a destroyed bone reads as missing";
}

} // namespace
