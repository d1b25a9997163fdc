/*
 * Exercises Scope on a real camera component: its field of view and limits, the zoom derived from
 * them, the animator flag and the post-processing object. MakeScope builds the object, wires the
 * references and leaves the camera and animator in the fixture for the tests to inspect. A second
 * call in one test repoints `camera`, while `animator` keeps its earlier value if the new scope
 * has none.
 */
#include "tests/support/ParamName.h"
#include "tests/support/WorldFixture.h"

#include "game/shooting/Scope.h"

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

/// A scope with limits 10 and 60 on its own camera, with or without an animator on its object.
class ScopeTest : public test::WorldFixture {
protected:
    Scope& MakeScope(bool withAnimator) {
        eng::SceneObject& o = W().CreateObject("Scope");
        camera = &o.AddComponent<eng::Camera>();
        if (withAnimator) animator = &o.AddComponent<eng::Animator>();
        Scope& scope = o.AddComponent<Scope>();
        scope.scopeCamera = eng::Ref<eng::Camera>(camera);
        scope.minScopeFOV = 10.0f;
        scope.maxScopeFOV = 60.0f;
        scope.scopeFOVChangeSpeed = 100.0f;
        return scope;
    }

    eng::Camera* camera = nullptr;
    eng::Animator* animator = nullptr;
};

struct FovCase {
    float requested;
    float fov;
    float zoom;
};

// GoogleTest finds this by argument-dependent lookup and prints readable values when a case fails,
// not raw bytes.
void PrintTo(const FovCase& c, std::ostream* os) {
    *os << "requested " << c.requested << ", fov " << c.fov << ", zoom " << c.zoom;
}

class ScopeFovTest : public ScopeTest, public ::testing::WithParamInterface<FovCase> {};

TEST_P(ScopeFovTest, TheFieldOfViewStaysWithinTheLimits) {
    Scope& scope = MakeScope(false);
    scope.SetScopeFOV(GetParam().requested);
    EXPECT_EQ(camera->fieldOfView, GetParam().fov);
    EXPECT_FLOAT_EQ(scope.GetZoomPrc(), GetParam().zoom);
}

// 5 is raised to the lower limit and 75 cut to the upper; 35 gives a zoom of (35 - 10) / (60 - 10)
// = 0.5.
INSTANTIATE_TEST_SUITE_P(Requests, ScopeFovTest,
                         ::testing::Values(FovCase{5, 10, 0}, FovCase{75, 60, 1}, FovCase{35, 35, 0.5f},
                                           FovCase{10, 10, 0}),
                         [](const auto& p) { return test::ParamName("requested", p.param.requested); });

TEST_F(ScopeTest, ResetGoesToTheWidestViewAndTheZoomIsNotClamped) {
    Scope& scope = MakeScope(false);
    scope.SetScopeFOV(20);
    scope.ResetScopeFOV();
    EXPECT_EQ(camera->fieldOfView, 60.0f);
    // Writing to the camera directly bypasses the limits of SetScopeFOV, so the zoom becomes (85 -
    // 10) / (60 - 10) = 1.5.
    camera->fieldOfView = 85.0f; // set by someone else
    EXPECT_FLOAT_EQ(scope.GetZoomPrc(), 1.5f);
}

TEST_F(ScopeTest, ChangeSetsAValueFromTheFrameTimeNotAStep) {
    Scope& scope = MakeScope(false);
    scope.maxScopeFOV = 60.0f;
    // The lower limit has to be under 2, or the value computed below would be clamped and hide the
    // formula.
    scope.minScopeFOV = 1.0f;
    Frames(1, 0.02f);
    // 1 * speed 100 * 0.02 s = 2, whatever the field of view was before.
    scope.ChangeScopeFOV(1.0f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 2.0f);
    scope.minScopeFOV = 10.0f;
    // The same 2 is now below the limit of 10, so the limit wins.
    scope.ChangeScopeFOV(1.0f);
    EXPECT_EQ(camera->fieldOfView, 10.0f);
}

TEST_F(ScopeTest, TheFlagGoesToTheAnimatorWhenThereIsOne) {
    Scope& scope = MakeScope(true);
    scope.SetScopeFlag(true);
    EXPECT_TRUE(animator->GetBool(Scope::SCOPE));
    scope.SetScopeFlag(false);
    EXPECT_FALSE(animator->GetBool(Scope::SCOPE));

    // Capturing starts here so that the entries checked come only from the scope without an
    // animator.
    eng::LogCapture log(W().GetLog());
    Scope& bare = MakeScope(false);
    bare.SetScopeFlag(true);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ScopeTest, PostProcessingSwitchesTheVolumeAsAWhole) {
    Scope& scope = MakeScope(false);
    eng::SceneObject& volume = W().CreateObject("Volume");
    scope.postProcessingVolume = eng::Ref<eng::SceneObject>(&volume);
    scope.DisablePostProcessing();
    EXPECT_FALSE(volume.ActiveSelf());
    scope.EnablePostProcessing();
    EXPECT_TRUE(volume.ActiveSelf());
}

} // namespace
