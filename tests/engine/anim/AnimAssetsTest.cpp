// The animation content the game ships: every file loads, the locomotion controller takes the parameters a
// character feeds it, and the walk cycle moves a humanoid's legs the way walking does.
#include "engine/anim/AnimAssets.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AvatarMask.h"
#include "engine/anim/ControllerPlayback.h"
#include "engine/camera/CameraTypes.h"
#include "engine/core/World.h"
#include "engine/graphics/GraphicsTypes.h"
#include "engine/scene/ResourceLoader.h"
#include "engine/scene/SceneFile.h"
#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using eng::HumanBone;

class AnimAssetsTest : public test::WorldFixture {
protected:
    // Types and loaders are registered before a test body can load an asset or create an Animator.
    // The world gets a plain pointer to the fixture's own loader, which is already constructed
    // when this body runs.
    AnimAssetsTest() {
        eng::RegisterAnimTypes();
        eng::RegisterAnimAssetLoaders(resources);
        W().SetService<eng::ResourceLoader>(&resources);
    }
    // Loads a controller and reports load errors without stopping the test, so the result can be
    // null and a caller that dereferences it must check first. errors.front() is evaluated only
    // when the expectation fails, that is, when there is an error to show.
    std::shared_ptr<eng::AnimatorController> Controller(const char* path) {
        std::vector<std::string> errors;
        auto c = eng::AnimatorController::Load(resources, path, errors);
        EXPECT_TRUE(errors.empty()) << errors.front();
        return c;
    }
    // Builds a humanoid driven by the given controller. Movement is a parameter of that
    // controller, so the controller is set before the value.
    eng::Animator& Walker(const char* controller, float movement) {
        eng::SceneObject& o = W().CreateObject("Walker");
        o.AddComponent<eng::Humanoid>(1.8f);
        auto& a = o.AddComponent<eng::Animator>();
        a.SetController(Controller(controller));
        a.SetFloat("Movement", movement);
        return a;
    }
    /// The bone's swing about its x axis, in degrees from -180 to 180 (negative: forward).
    static float Pitch(const eng::Transform& t) {
        // Without the wrap a small swing across zero would look like almost a full turn: 350
        // becomes -10, so a swing from there to 10 measures 20 degrees and not 340.
        const float x = t.LocalEulerAngles().x;
        return x > 180.0f ? x - 360.0f : x;
    }

    eng::ResourceLoader resources{"content"};
};

// Walks the folders on disk rather than a fixed list, so a newly added asset is covered without
// touching the test. Each entry directly inside a folder is taken for an asset of that folder's
// kind.
TEST_F(AnimAssetsTest, EveryClipMaskAndControllerLoads) {
    int files = 0;
    for (const char* folder : {"clips", "masks", "controllers"})
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path("content/res/anim") / folder)) {
            // Asset paths are relative to content/res and have no extension: Locomotion.json in
            // controllers becomes anim/controllers/Locomotion.
            const std::string path = "anim/" + std::string(folder) + "/" + entry.path().stem().string();
            std::vector<std::string> errors;
            const bool loaded =
                std::string(folder) == "clips"   ? eng::AnimationClip::Load(resources, path, errors) != nullptr
                : std::string(folder) == "masks" ? eng::AvatarMask::Load(resources, path, errors) != nullptr
                                                 : eng::AnimatorController::Load(resources, path, errors) != nullptr;
            EXPECT_TRUE(loaded) << path << ": " << (errors.empty() ? "" : errors.front());
            ++files;
        }
    // A lower bound of 19, so new files pass, while emptied folders cannot make the loop succeed
    // by checking nothing.
    EXPECT_GE(files, 14 + 3 + 2);
}

TEST_F(AnimAssetsTest, TheLocomotionControllerTakesWhatACharacterFeedsIt) {
    const auto c = Controller("anim/controllers/Locomotion");
    ASSERT_TRUE(c);
    using K = eng::AnimatorParameterKind;
    // The kind counts as much as the name: a parameter that exists but has changed from Float to
    // Int, say, fails below.
    const std::vector<std::pair<const char*, K>> fed = {
        {"MoveForward", K::Float}, {"MoveSides", K::Float}, {"TurnSpeed", K::Float}, {"Movement", K::Float},
        {"IsGrounded", K::Float},  {"IsSliding", K::Float}, {"IsDashing", K::Float}, {"VerticalSpeed", K::Float},
        {"NormalX", K::Float},     {"NormalY", K::Float},   {"NormalZ", K::Float},   {"Jump", K::Trigger},
        {"JumpChain", K::Int},     {"Land", K::Trigger},    {"LandForce", K::Float}, {"TimeScale", K::Float}};
    for (const auto& [name, kind] : fed) {
        const eng::AnimatorParameter* p = c->FindParameter(eng::StringToHash(name));
        ASSERT_NE(p, nullptr) << name;
        EXPECT_EQ(p->kind, kind) << name;
    }
    // The next test relies on this position: it looks up states and active playback entries on
    // layer 0.
    EXPECT_EQ(c->LayerIndex("Base"), 0);
    EXPECT_TRUE(c->Layers()[0].ikPass);
}

TEST_F(AnimAssetsTest, LocomotionGoesIdleWalkRunThenAirborneAndLands) {
    eng::Animator& a = Walker("anim/controllers/Locomotion", 0.0f);
    const auto& states = a.RuntimeController()->Layers()[0].states;
    // Names the state of the last active entry on layer 0. The entry holds an index into the
    // layer's states, and there must be at least one entry, or the index passed to Active would be
    // -1.
    auto current = [&] {
        eng::ControllerPlayback* p = a.Playback();
        return states[static_cast<std::size_t>(p->Active(0, p->ActiveCount(0) - 1).state)].name;
    };
    Frames(10);
    EXPECT_EQ(current(), "Grounded");
    eng::Transform* thigh = a.GetBoneTransform(HumanBone::LeftUpperLeg);
    float idleSwing = 0, walkSwing = 0, runSwing = 0;
    // Runs one second (60 steps of 1/60) at the given movement and stores the range of the thigh's
    // pitch. The huge start values make the first sample set both ends; a thigh going from -20 to
    // 20 degrees gives 40.
    auto swing = [&](float movement, float& out) {
        a.SetFloat("Movement", movement);
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < 60; ++i) {
            W().Step(1.0f / 60.0f);
            lo = std::min(lo, Pitch(*thigh));
            hi = std::max(hi, Pitch(*thigh));
        }
        out = hi - lo;
    };
    swing(0.0f, idleSwing);
    swing(0.5f, walkSwing);
    swing(1.0f, runSwing);
    // The limits build on each other: a walk above 35 degrees means the run has to exceed 55.
    EXPECT_LT(idleSwing, 5.0f);
    EXPECT_GT(walkSwing, 35.0f);
    EXPECT_GT(runSwing, walkSwing + 20.0f) << "the run strides further";

    a.SetFloat("IsGrounded", 0.0f);
    Frames(30);
    EXPECT_EQ(current(), "Airborne");
    // Ground contact and the trigger are both set before a single step, and that one step must
    // already enter Land.
    a.SetFloat("IsGrounded", 1.0f);
    a.SetTrigger("Land");
    W().Step(1.0f / 60.0f);
    EXPECT_EQ(current(), "Land");
    // The transition has used up the trigger; left set, it could start the landing again.
    EXPECT_FALSE(a.GetBool("Land"));
    Frames(60);
    EXPECT_EQ(current(), "Grounded") << "back once the landing has played";
}

TEST_F(AnimAssetsTest, TheWalkSwingsTheLegsInTurnAndPlantsEachFootWhileItCarries) {
    eng::Animator& a = Walker("anim/controllers/Locomotion", 0.5f);
    eng::Transform* left = a.GetBoneTransform(HumanBone::LeftUpperLeg);
    eng::Transform* right = a.GetBoneTransform(HumanBone::RightUpperLeg);
    // The receivers write to these vectors by reference, so the animator must not be stepped once
    // they are gone.
    std::vector<std::string> steps;
    std::vector<float> stepWeights;
    for (const char* function : {"Event_LeftStep", "Event_RightStep"})
        a.AddEventReceiver(function, [&](const eng::AnimationEvent& e) {
            steps.emplace_back(e.functionName);
            stepWeights.push_back(e.weight);
        });
    // The first step starts playback. Events it raises are dropped, so the order checked at the
    // end comes from the 60 steps that follow.
    W().Step(1.0f / 60.0f);
    steps.clear();
    // One second: one cycle of the walk.
    float leftLo = 1e9f, leftHi = -1e9f, correlation = 0;
    int plantedWhileBehind = 0, liftedWhileSwinging = 0, samples = 0;
    for (int i = 0; i < 60; ++i) {
        W().Step(1.0f / 60.0f);
        const float l = Pitch(*left), r = Pitch(*right);
        leftLo = std::min(leftLo, l);
        leftHi = std::max(leftHi, l);
        // Opposite pitches give a negative product (-20 times 20 is -400) and equal signs a
        // positive one, so a sum below zero means the legs mostly oppose each other.
        correlation += l * r;
        const float ik = a.GetFloat("IK_leftFoot");
        EXPECT_GE(ik, 0.0f);
        EXPECT_LE(ik, 1.0f);
        // The left foot carries while its thigh sweeps back under the body, and is off the ground while it swings
        // forward (its knee bent).
        const float knee = Pitch(*a.GetBoneTransform(HumanBone::LeftLowerLeg));
        // The comparisons add 0 or 1, so these are frame counts. A nearly straight knee with the
        // thigh behind the body marks the carrying phase, where more than five frames with a
        // weight above 0.9 are enough.
        if (knee < 12.0f && l > 0.0f) plantedWhileBehind += ik > 0.9f;
        if (knee > 45.0f) liftedWhileSwinging += ik < 0.1f;
        samples += knee > 45.0f;
    }
    EXPECT_GT(leftHi - leftLo, 35.0f) << "the thigh swings";
    EXPECT_LT(leftLo, -15.0f) << "forward";
    EXPECT_GT(leftHi, 15.0f) << "and back";
    EXPECT_LT(correlation, 0.0f) << "the legs swing against each other";
    EXPECT_GT(plantedWhileBehind, 5);
    // Keeps the next check from passing as 0 == 0. With it, every frame with the knee bent past 45
    // degrees must have a foot weight below 0.1.
    EXPECT_GT(samples, 5);
    EXPECT_EQ(liftedWhileSwinging, samples);
    // One step per foot in the measured second, right first; a repeated or swapped event fails.
    EXPECT_EQ(steps, (std::vector<std::string>{"Event_RightStep", "Event_LeftStep"}));
    for (float w : stepWeights)
        EXPECT_FLOAT_EQ(w, 1.0f);
}

TEST_F(AnimAssetsTest, TheDemoSceneLoads) {
    eng::RegisterCameraTypes();
    eng::RegisterGraphicsTypes();
    std::vector<eng::LoadError> errors;
    auto file = eng::SceneFile::Load("content/scenes/AnimDemo.json", resources, errors);
    ASSERT_TRUE(file) << errors.front().ToString();
    auto roots = file->Instantiate(W(), W().CreateScene("AnimDemo"));
    Frames(45);
    const eng::Animator* walker = W().FindObject("Walker")->GetComponent<eng::Animator>();
    ASSERT_NE(walker, nullptr);
    EXPECT_FLOAT_EQ(walker->GetFloat("Movement"), 0.5f) << "the scene's value over the controller's";
    // A rotation other than identity shows that the clip has really posed the bone after 45
    // frames, not just that the scene was built.
    EXPECT_NE(walker->GetBoneTransform(HumanBone::LeftUpperLeg)->LocalRotation(), eng::Quaternion::identity);
}

} // namespace
