#include "tests/game/support/GameFixture.h"
#include "tests/support/ParamName.h"

#include "game/levels/MoveIntroCamToParent.h"

#include "framework/core/Actions.h"
#include "framework/core/Easing.h"
#include "framework/core/IActionsList.h"

#include "engine/math/Quaternion.h"

#include <gmock/gmock.h>

#include <ostream>

#include <cmath>
#include <numbers>

namespace {

using Tavrin::Core::Easing;
using Tavrin::Core::MoveIntroCamToParent;
using EaseType = Easing::EaseType;

/// Frames of a quarter second: every time the tests look at is a whole number of frames.
constexpr float FRAME = 0.25f;

/// An intro camera below the player's sight: the sight stands at (10, 2, 0) turned 90 degrees to the right; the
/// camera starts at (0, 10, -20) facing +z; "Player Sight" waits switched off. A list holds the glide, then an
/// action that counts the frames it ran in.
class IntroGlide : public test::GameFixture {
protected:
    IntroGlide() {
        sight.GetTransform().SetPositionAndRotation(SIGHT_AT, eng::Quaternion::Euler(0, 90, 0));
        cam.GetTransform().SetParent(&sight.GetTransform());
        cam.GetTransform().SetPositionAndRotation(CAM_AT, eng::Quaternion::identity);
        playerSight.GetTransform().SetParent(&sight.GetTransform());
        playerSight.SetActive(false);

        actions = &script.AddComponent<Tavrin::Core::Actions>();
        glide = &script.AddComponent<MoveIntroCamToParent>();
        glide->objToMove = eng::Ref<eng::SceneObject>(&cam);
        after = &script.AddComponent<Marker>();
        actions->actionsList->actions = {eng::Ref<Tavrin::Core::IAction>(glide),
                                         eng::Ref<Tavrin::Core::IAction>(after)};
    }

    /// Starts the list between frames, at game time 0 (or whatever time has passed).
    void Start() { actions->Execute(); }
    void Steps(int n) { Frames(n, FRAME); }

    /// Where the camera should be once the glide has covered `fraction` of the way.
    static eng::Vector3 PositionAt(float fraction) { return CAM_AT + (SIGHT_AT - CAM_AT) * fraction; }
    /// Its rotation then: the normalised blend of facing +z and the sight's 90-degree turn is a turn about y by
    /// 2 atan2(f sin 45, (1 - f) + f cos 45).
    static eng::Quaternion RotationAt(float fraction) {
        const double half = std::numbers::pi / 4.0;
        const double yaw = 2.0 * std::atan2(fraction * std::sin(half), (1.0 - fraction) + fraction * std::cos(half));
        return eng::Quaternion::Euler(0.0f, static_cast<float>(yaw * 180.0 / std::numbers::pi), 0.0f);
    }
    void ExpectPose(float fraction) {
        const eng::Vector3 at = cam.GetTransform().Position();
        const eng::Vector3 want = PositionAt(fraction);
        EXPECT_NEAR(at.x, want.x, 1e-4f);
        EXPECT_NEAR(at.y, want.y, 1e-4f);
        EXPECT_NEAR(at.z, want.z, 1e-4f);
        EXPECT_LT(eng::Quaternion::Angle(cam.GetTransform().Rotation(), RotationAt(fraction)), 0.02f);
    }

    /// A last action that records the frame the list reached it in.
    class Marker : public Tavrin::Core::IAction {
    public:
        using IAction::Execute;
        using IAction::InstantExecute;
        std::uint64_t ranIn = 0;
        bool InstantExecute(eng::SceneObject*, Tavrin::Core::ActionArray&, int) override {
            ranIn = GetWorld().GetTime().frameCount;
            return true;
        }
    };

    static constexpr eng::Vector3 SIGHT_AT{10, 2, 0};
    static constexpr eng::Vector3 CAM_AT{0, 10, -20};

    eng::SceneObject& sight = W().CreateObject("Sight");
    eng::SceneObject& cam = W().CreateObject("IntroCam");
    eng::SceneObject& playerSight = W().CreateObject("Player Sight");
    eng::SceneObject& script = W().CreateObject("IntroScript");
    Tavrin::Core::Actions* actions = nullptr;
    MoveIntroCamToParent* glide = nullptr;
    Marker* after = nullptr;
};

struct GlideCase {
    EaseType easing;
    float timeScale;
    int frames;     ///< quarter-second frames after the start
    float fraction; ///< of the way covered then, worked out from the curve by hand
    friend void PrintTo(const GlideCase& c, std::ostream* os) {
        *os << eng::EnumOf<EaseType>().NameOf(static_cast<std::int64_t>(c.easing)) << " at time scale " << c.timeScale
            << " after " << c.frames << " frames";
    }
};

class IntroGlideCurve : public IntroGlide, public ::testing::WithParamInterface<GlideCase> {};

TEST_P(IntroGlideCurve, PositionAndRotationFollowTheEaseOnGameTime) {
    const GlideCase& c = GetParam();
    glide->easing = c.easing;
    W().SetTimeScale(c.timeScale);
    Start();
    Steps(c.frames);
    ExpectPose(c.fraction);
    EXPECT_TRUE(cam.ActiveSelf());
    EXPECT_FALSE(playerSight.ActiveSelf());
}

// Five seconds of game time; at time scale 0.5 each real second is half a second of the glide.
INSTANTIATE_TEST_SUITE_P(Glides, IntroGlideCurve,
                         ::testing::Values(GlideCase{EaseType::QuadInOut, 1.0f, 0,
                                                     0.0f}, // the first step is at the start
                                           GlideCase{EaseType::QuadInOut, 1.0f, 5, 0.125f},    // 1.25 s: 2 (0.25)^2
                                           GlideCase{EaseType::QuadInOut, 1.0f, 10, 0.5f},     // 2.5 s
                                           GlideCase{EaseType::QuadInOut, 1.0f, 15, 0.875f},   // 3.75 s: 1 - 2 (0.25)^2
                                           GlideCase{EaseType::QuadInOut, 1.0f, 19, 0.995f},   // 4.75 s, the last step
                                           GlideCase{EaseType::Linear, 1.0f, 5, 0.25f},        // 1.25 s
                                           GlideCase{EaseType::CubicIn, 1.0f, 10, 0.125f},     // 2.5 s: (0.5)^3
                                           GlideCase{EaseType::BackIn, 1.0f, 4, -0.04645056f}, // 1 s: backs away first
                                           GlideCase{EaseType::QuadInOut, 0.5f, 10, 0.125f}, // 2.5 real s = 1.25 game s
                                           GlideCase{EaseType::QuadInOut, 0.5f, 20, 0.5f}),  // 5 real s = 2.5 game s
                         [](const ::testing::TestParamInfo<GlideCase>& p) {
                             const GlideCase& c = p.param;
                             return test::ParamName(eng::EnumOf<EaseType>().NameOf(static_cast<std::int64_t>(c.easing)),
                                                    "scale", c.timeScale, "frames", c.frames);
                         });

TEST_F(IntroGlide, EndsOnTheSightWithTheCameraOffAndPlayerSightOn) {
    TakeJournal();
    Start();
    Steps(19);
    EXPECT_TRUE(cam.ActiveSelf());
    Steps(1); // 5 s: the time is up
    const eng::Vector3 at = cam.GetTransform().Position();
    EXPECT_EQ(at, SIGHT_AT) << "the position snaps to the destination";
    EXPECT_LT(eng::Quaternion::Angle(cam.GetTransform().Rotation(), RotationAt(0.995f)), 0.02f)
        << "the rotation keeps its last step's value";
    EXPECT_GT(eng::Quaternion::Angle(cam.GetTransform().Rotation(), sight.GetTransform().Rotation()), 0.1f);
    EXPECT_FALSE(cam.ActiveSelf());
    EXPECT_TRUE(playerSight.ActiveSelf());
    EXPECT_EQ(after->ranIn, 0u) << "the list waits for the glide";
    Steps(1);
    EXPECT_EQ(after->ranIn, 21u) << "then goes on";
    EXPECT_THAT(TakeJournal("active"),
                ::testing::ElementsAre("active Sight/Player Sight true", "active Sight/IntroCam false"));
}

TEST_F(IntroGlide, NothingMovesAtTimeScaleZero) {
    W().SetTimeScale(0.0f);
    Start();
    Steps(40);
    ExpectPose(0.0f);
    EXPECT_TRUE(cam.ActiveSelf());
    EXPECT_FALSE(playerSight.ActiveSelf());

    W().SetTimeScale(1.0f);
    Steps(10);
    ExpectPose(0.5f);
    Steps(10);
    EXPECT_FALSE(cam.ActiveSelf());
}

TEST_F(IntroGlide, ADurationOfZeroJumpsInTheFrameItStarts) {
    glide->vDuration = 0.0f;
    Steps(3);
    Start();
    EXPECT_EQ(cam.GetTransform().Position(), SIGHT_AT);
    EXPECT_LT(eng::Quaternion::Angle(cam.GetTransform().Rotation(), eng::Quaternion::identity), 0.01f);
    EXPECT_FALSE(cam.ActiveSelf());
    EXPECT_TRUE(playerSight.ActiveSelf());
}

TEST_F(IntroGlide, AMovingParentIsFollowedInRotationOnly) {
    glide->easing = EaseType::Linear;
    Start();
    Steps(4);
    sight.GetTransform().SetPositionAndRotation({50, 0, 50}, eng::Quaternion::Euler(0, 0, 0));
    Steps(6); // 2.5 s: half way to where the sight stood, turned half way towards where it faces now
    const eng::Vector3 at = cam.GetTransform().Position();
    EXPECT_NEAR(at.x, 5.0f, 1e-4f);
    EXPECT_NEAR(at.z, -10.0f, 1e-4f);
    EXPECT_LT(eng::Quaternion::Angle(cam.GetTransform().Rotation(), eng::Quaternion::identity), 0.01f);
    Steps(10);
    EXPECT_EQ(cam.GetTransform().Position(), SIGHT_AT);
}

TEST_F(IntroGlide, AParentWithoutPlayerSightIsAConfigurationError) {
    W().DestroyImmediate(playerSight);
    eng::LogCapture log(W().GetLog());
    glide->vDuration = 1.0f;
    Start();
    Steps(5);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "MoveIntroCamToParent on 'IntroScript': 'Sight' has no child "
                                                   "\"Player Sight\""));
    EXPECT_EQ(cam.GetTransform().Position(), SIGHT_AT);
    EXPECT_TRUE(cam.ActiveSelf()) << "the error comes before the camera is switched off";
    EXPECT_EQ(after->ranIn, 0u) << "and ends the list";
}

TEST_F(IntroGlide, ACameraWithoutParentIsAConfigurationError) {
    cam.GetTransform().SetParent(nullptr);
    eng::LogCapture log(W().GetLog());
    Start();
    Steps(1);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "'IntroCam' has no parent to move to"));
    EXPECT_TRUE(cam.ActiveSelf());
    EXPECT_EQ(after->ranIn, 0u);
}

} // namespace
