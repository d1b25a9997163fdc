// content/scenes/RagdollDemo.json: a zombie that goes limp half a second in, as a shot one does, and one that stays
// standing beside it.
#include "framework/characters/Character.h"
#include "framework/characters/CharacterRagdoll.h"
#include "framework/characters/RegisterCharactersTypes.h"
#include "framework/core/RegisterCoreTypes.h"

#include "engine/anim/AnimTypes.h"
#include "engine/camera/CameraTypes.h"
#include "engine/core/Log.h"
#include "engine/graphics/GraphicsTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/ResourceLoader.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"

#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

namespace {

using Tavrin::Characters::CharacterRagdoll;

class RagdollDemoSceneTest : public test::WorldFixture {
protected:
    // The component types are registered before either test reads the scene file.
    RagdollDemoSceneTest() {
        eng::RegisterPhysicsTypes();
        eng::RegisterAnimTypes();
        eng::RegisterGraphicsTypes();
        eng::RegisterCameraTypes();
        Tavrin::RegisterCoreTypes();
        Tavrin::RegisterCharactersTypes();
    }

    eng::ResourceLoader resources{"content"};
};

TEST_F(RagdollDemoSceneTest, PassesTheChecker) {
    // Each error found becomes a failure of its own, so one run reports them all; an empty list
    // passes.
    for (const eng::LoadError& e : eng::CheckFile("content/scenes/RagdollDemo.json", resources))
        ADD_FAILURE() << e.ToString();
}

TEST_F(RagdollDemoSceneTest, TheZombieFallsHalfASecondInAndLiesStillByTheFourthSecond) {
    eng::PhysicsWorld physics(W());
    eng::SceneManager scenes(W(), resources);
    W().SetService<eng::SceneManager>(&scenes);
    W().SetService<eng::ResourceLoader>(&resources);
    // Opened before the scene loads, so warnings from loading count as well as those from the four
    // seconds of play.
    eng::LogCapture capture(W().GetLog());
    ASSERT_TRUE(scenes.LoadScene("RagdollDemo"));
    const auto ragdollOf = [&](const char* name) {
        const eng::SceneObject* object = W().FindObject(name);
        return object ? object->GetComponent<CharacterRagdoll>() : nullptr;
    };
    CharacterRagdoll* fallen = ragdollOf("Zombie");
    CharacterRagdoll* standing = ragdollOf("Standing");
    ASSERT_TRUE(fallen && standing);

    // 29 frames are 0.483 s and 31 are 0.517 s, so the change has to fall between them; the exact
    // frame is left open.
    Frames(29);
    EXPECT_EQ(fallen->GetState(), CharacterRagdoll::State::Normal);
    Frames(2);
    EXPECT_EQ(fallen->GetState(), CharacterRagdoll::State::Ragdoll);
    // Fills up to 240 frames in all, 4 s at 60 a second.
    Frames(240 - 31);

    const CharacterRagdoll::BoneData& hips = fallen->GetBone(CharacterRagdoll::Bone::Root);
    EXPECT_LT(hips.anchor->Position().y, 0.3f);
    EXPECT_LT(hips.rigidbody->Velocity().Magnitude(), 0.05f);
    EXPECT_EQ(standing->GetState(), CharacterRagdoll::State::Normal);
    // 0.55 × 1.8 = 0.99 m, the hip height of a standing 1.8 m body, against less than 0.3 m for
    // the fallen one.
    EXPECT_NEAR(standing->GetBone(CharacterRagdoll::Bone::Root).anchor->Position().y, 0.55f * 1.8f, 1e-4f);
    EXPECT_EQ(capture.Count(eng::LogLevel::Warning), 0);
    EXPECT_EQ(capture.Count(eng::LogLevel::Error), 0);

    // The world must not keep pointers to these: scenes is a local that dies with this test body,
    // before the fixture's world does.
    W().SetService<eng::SceneManager>(nullptr);
    W().SetService<eng::ResourceLoader>(nullptr);
}

} // namespace
