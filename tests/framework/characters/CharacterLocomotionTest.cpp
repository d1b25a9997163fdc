/*
 * Pins down how a character moves from frame to frame: gravity and its limit, jumps with their
 * grace period and chain, landings, loss of control, and the callbacks of walks and stops. The
 * tests give commands to a CharacterLocomotion, step frames, then read back the position, the
 * vertical speed, the state record or the current locomotion system. A command selects the system
 * that later frames run, either towards a target or along a direction, so the frame counts are
 * part of what is checked; 60 frames make a second. Tests that loop over cases destroy each
 * character before the next is made.
 */
#include "tests/framework/characters/CharacterFixture.h"

#include "framework/characters/LocomotionSystemDirectional.h"
#include "framework/characters/LocomotionSystemTarget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Tavrin::Characters::LocomotionSystemDirectional;
using Tavrin::Characters::LocomotionSystemTarget;

class CharacterLocomotionTest : public test::CharacterFixture {
protected:
    /// Frames until the character's controller reports grounded, at most `limit`; the frames taken.
    int FramesUntilGrounded(Character& c, int limit) {
        // A frame runs before the first look, so a character already on the ground gives 1, and
        // one that never lands gives limit + 1.
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (Controller(c).IsGrounded()) return i;
        }
        return limit + 1;
    }
};

TEST_F(CharacterLocomotionTest, OnTheFloorTheControllerIsGroundedAndTheFallSpeedCapped) {
    Character& c = MakeCharacter({0, 0, 0});
    Frames(90);
    const CharacterLocomotion& locomotion = c.characterLocomotion;
    EXPECT_TRUE(Controller(c).IsGrounded());
    // The speed stays at the cap and is not reset to zero, so a character that leaves an edge
    // starts its fall with this speed and not with what gravity would have gathered while it
    // stood.
    EXPECT_EQ(locomotion.verticalSpeed, CharacterLocomotion::MAX_GROUND_VSPEED) << "pressed down, never faster";
    EXPECT_LT(std::fabs(Position(c).y), 1e-3f) << "stands on the floor, not in it";
    EXPECT_EQ(c.GetCharacterState().isGrounded, 1.0f);
    EXPECT_LT(c.GetCharacterState().forwardSpeed.Magnitude(), 1e-3f);
    EXPECT_EQ(c.GetCharacterState().normal, eng::Vector3::up);
}

TEST_F(CharacterLocomotionTest, FallingTheVerticalSpeedGrowsByGravityUpToTheFallLimit) {
    struct Case {
        const char* what;
        float gravity;
        float maxFallSpeed;
        bool useGravity;
        float after; // the vertical speed after a second in the air
    };
    // The limit works as a size along the direction of gravity: with gravity 5 and a limit of -3
    // the speed rises to +3 and stops there. Without a limit, 60 frames of -9.81 / 60 add up to
    // -9.81.
    const std::vector<Case> cases = {
        {"plain gravity", -9.81f, -100.0f, true, -9.81f},
        {"limited", -9.81f, -5.0f, true, -5.0f},
        {"the limit's sign does not count", -9.81f, 5.0f, true, -5.0f},
        {"upside down, limited above", 5.0f, -3.0f, true, 3.0f},
        {"no gravity", -9.81f, -100.0f, false, 0.0f},
    };
    float x = -15.0f;
    for (const Case& c : cases) {
        // The characters start at x = -10, -5, 0, 5 and 10. From 200 m up, a second of falling
        // covers about 5 m, so the floor is never reached.
        Character& walker = MakeCharacter({x += 5.0f, 200, 0}, [&](Character& w) {
            w.characterLocomotion.gravity = c.gravity;
            w.characterLocomotion.maxFallSpeed = c.maxFallSpeed;
            w.characterLocomotion.useGravity = c.useGravity;
        });
        Frames(60);
        EXPECT_NEAR(walker.characterLocomotion.verticalSpeed, c.after, 1e-3f) << c.what;
        EXPECT_EQ(walker.GetCharacterState().isGrounded, 0.0f) << c.what;
        W().DestroyImmediate(walker.Object());
    }
}

TEST_F(CharacterLocomotionTest, OffALedgeAJumpIsAcceptedForTheGracePeriodOnly) {
    // The top is at y = 3 and the edge at x = 2, half a metre ahead of where the character starts.
    Box({0, 1.5f, 0}, {4, 3, 40}, "Ledge");
    struct Case {
        int framesOff; // frames after the last grounded one
        bool accepted;
    };
    // 17 frames are 0.283 s and 19 are 0.317 s, so the grace period must end between the two.
    for (const Case& c : {Case{1, true}, Case{17, true}, Case{19, false}}) {
        // The chain of one jump is the grace period only when no airborne jumps are allowed.
        Character& walker = MakeCharacter({1.5f, 3, 0}, [](Character& w) {
            w.characterLocomotion.jumpTimes = 0;
            w.characterLocomotion.timeBetweenJumps = 0.0f;
        });
        Frames(10);
        walker.characterLocomotion.SetDirectionalDirection({1, 0, 0});
        int off = 0;
        while (off < c.framesOff) {
            Frames(1);
            // Each grounded frame sets the count back to zero, so touching the rim again while
            // walking off it does not use up the grace period.
            off = Controller(walker).IsGrounded() ? 0 : off + 1;
        }
        EXPECT_EQ(walker.characterLocomotion.Jump() > 0, c.accepted) << c.framesOff << " frames off";
        W().DestroyImmediate(walker.Object());
    }
}

TEST_F(CharacterLocomotionTest, OnlyAFlightLongerThanTheGracePeriodLands) {
    // On the ground the character is already pressed down at 9.8 m/s, so a fall of 3 m is over too soon.
    Box({0, 0.1f, 5}, {40, 0.2f, 10}, "Step");
    // The ledge ends at z = -5 with its top at y = 6. Starting at 9.8 m/s under gravity of 9.81, a
    // fall of 6 m takes about 0.49 s, longer than the grace period, while 3 m would take about
    // 0.27 s.
    Box({0, 3, -10}, {40, 6, 10}, "Ledge");
    struct Case {
        const char* what;
        Vector3 start;
        Vector3 direction;
        bool lands;
    };
    for (const Case& c : {Case{"down a 20 cm step", {0, 0.2f, 1}, {0, 0, -1}, false},
                          Case{"off a 6 m ledge", {0, 6, -5.5f}, {0, 0, 1}, true}}) {
        int landings = 0;
        Character& walker = MakeCharacter(c.start);
        // The listener refers to a counter local to this pass, so the character has to be
        // destroyed before the pass ends.
        walker.onLand.Add([&](float) { ++landings; });
        Frames(10);
        walker.characterLocomotion.SetDirectionalDirection(c.direction);
        Frames(90);
        EXPECT_EQ(landings, c.lands ? 1 : 0) << c.what;
        W().DestroyImmediate(walker.Object());
    }
}

TEST_F(CharacterLocomotionTest, ASecondJumpNeedsItsPauseAndAChainThatAllowsIt) {
    Character& c = MakeCharacter({0, 0, 0}, [](Character& w) { w.characterLocomotion.jumpTimes = 2; });
    Frames(40);
    CharacterLocomotion& locomotion = c.characterLocomotion;
    std::vector<int> chains;
    c.onJump.Add([&](int chain) { chains.push_back(chain); });
    EXPECT_EQ(locomotion.Jump(), 1);
    Frames(20);
    EXPECT_EQ(locomotion.Jump(), -1) << "within 0.5 s of the first";
    // 20 and 12 frames make 0.53 s since the first jump, just over the pause. The refused attempt
    // in between has not started the pause anew.
    Frames(12);
    EXPECT_FALSE(Controller(c).IsGrounded());
    EXPECT_EQ(locomotion.Jump(), 2) << "the double jump, in the air";
    // A jump replaces the vertical speed instead of adding to it, so the second one is as strong
    // as the first even while falling.
    EXPECT_EQ(locomotion.verticalSpeed, locomotion.jumpForce);
    // 31 frames are 0.52 s, so the pause is over again and only the spent chain can refuse the
    // jump.
    Frames(31);
    EXPECT_EQ(locomotion.Jump(), -1) << "the chain of two is spent";
    // Listeners get the index from 0, one less than Jump returns, and the two refused jumps raised
    // nothing.
    EXPECT_EQ(chains, (std::vector<int>{0, 1}));
    FramesUntilGrounded(c, 200);
    // The chain is reset by the locomotion's update after the controller has reported the ground,
    // hence one frame more.
    Frames(1);
    EXPECT_EQ(locomotion.jumpChain, 0) << "reset by the ground";
}

TEST_F(CharacterLocomotionTest, LosingControlStopsTheCharacterAndIsRaisedOncePerChange) {
    Character& c = MakeCharacter({0, 0, 0});
    std::vector<bool> raised;
    c.onIsControllable.Add([&](bool value) { raised.push_back(value); });
    c.characterLocomotion.SetTarget({0, 0, 10}, nullptr, 0.0f);
    Frames(10);
    c.characterLocomotion.SetIsControllable(false);
    // Repeats the same value on purpose: only a change may reach the listeners.
    c.characterLocomotion.SetIsControllable(false);
    const auto* directional =
        dynamic_cast<const LocomotionSystemDirectional*>(c.characterLocomotion.CurrentLocomotionSystem());
    ASSERT_NE(directional, nullptr);
    // The walk to the target has been replaced by a direction of zero, so giving control back does
    // not resume it.
    EXPECT_EQ(directional->desiredDirection, eng::Vector3::zero);
    c.characterLocomotion.SetIsControllable(true);
    EXPECT_EQ(raised, (std::vector<bool>{false, true}));
    EXPECT_TRUE(c.IsControllable());
}

TEST_F(CharacterLocomotionTest, StopCallsBackAtTheNextUpdateAndANewCommandDropsAWalksCallback) {
    Character& c = MakeCharacter({0, 0, 0});
    Frames(5);
    int stopped = 0;
    c.characterLocomotion.Stop(nullptr, [&] { ++stopped; });
    // Stop does not call back from inside the call; the callback waits for the next update and
    // then runs once.
    EXPECT_EQ(stopped, 0);
    Frames(1);
    EXPECT_EQ(stopped, 1);
    Frames(30);
    EXPECT_EQ(stopped, 1);
    EXPECT_LT(Flat(Position(c), {0, 0, 0}), 1e-3f);

    int arrived = 0;
    c.characterLocomotion.SetTarget({0, 0, 3}, nullptr, 0.0f, [&] { ++arrived; });
    Frames(10);
    // Ten frames cover at most about 0.7 m of the 3 m, so the walk is still under way when the new
    // command replaces it. The 120 frames after that would have been plenty to arrive.
    c.characterLocomotion.SetDirectionalDirection(eng::Vector3::zero);
    Frames(120);
    EXPECT_EQ(arrived, 0) << "the walk was abandoned";
}

TEST_F(CharacterLocomotionTest, AWalkStartedFromItsOwnArrivalIsUndone) {
    // The callback runs before the walk is cleared: whatever it starts on the same system is dropped.
    Character& c = MakeCharacter({0, 0, 0});
    int second = 0;
    c.characterLocomotion.SetTarget({0, 0, 1}, nullptr, 0.0f, [&] {
        c.characterLocomotion.SetTarget({0, 0, 5}, nullptr, 0.0f, [&] { ++second; });
    });
    // Two seconds at 4 m/s would carry the character well past z = 1 if the second walk had
    // survived.
    Frames(120);
    EXPECT_LT(Flat(Position(c), {0, 0, 1}), 0.06f);
    EXPECT_EQ(second, 0);
    const auto* target = dynamic_cast<const LocomotionSystemTarget*>(c.characterLocomotion.CurrentLocomotionSystem());
    ASSERT_NE(target, nullptr);
    // The target system stays current after the arrival but is idle.
    EXPECT_FALSE(target->move);
}

TEST_F(CharacterLocomotionTest, AnArrivalCallbackMayReplaceTheSystemItRunsIn) {
    Character& c = MakeCharacter({0, 0, 0});
    c.characterLocomotion.SetTarget({0, 0, 1}, nullptr, 0.0f, [&] {
        // Here the callback's command goes to a different system, so the clearing of the finished
        // walk does not touch it, unlike the second target in the test above.
        c.characterLocomotion.SetDirectionalDirection({1, 0, 0});
    });
    Frames(90);
    EXPECT_GT(Position(c).x, 1.0f) << "walking along the new direction";
}

TEST_F(CharacterLocomotionTest, CommandsBeforeWakingAreHarmlessAndWakingLeavesItStanding) {
    eng::SceneObject& asleep = W().CreateObject("Asleep");
    // The character does not wake while its object is inactive, so the commands below reach a
    // locomotion that has not been set up yet.
    asleep.SetActive(false);
    asleep.GetTransform().SetPosition({2, 0, 2});
    asleep.AddComponent<eng::CharacterController>().center = {0, 1.08f, 0};
    Character& c = asleep.AddComponent<Character>();
    c.characterLocomotion.canUseNavigationMesh = true;
    c.characterLocomotion.Stop(nullptr, {});
    c.characterLocomotion.SetTarget({5, 0, 5}, nullptr, 0.0f);
    c.characterLocomotion.SetTarget(eng::Ray({0, 5, 0}, {0, -1, 0}), eng::ALL_LAYERS, nullptr, 0.0f);
    c.characterLocomotion.FollowTarget(&asleep.GetTransform(), 1.0f, 2.0f);
    asleep.SetActive(true);
    Frames(30);
    // Had either target been kept, half a second at 4 m/s would have moved the character about 2
    // m.
    EXPECT_LT(Flat(Position(c), {2, 0, 2}), 1e-3f);
}

TEST_F(CharacterLocomotionTest, HeightTeleportAndTheStateRecord) {
    Character& c = MakeCharacter({0, 0, 0});
    c.characterLocomotion.Teleport({3, 0, 3}, eng::Quaternion::Euler(0, 90, 0));
    // The teleport acts at once, without a frame, and sets the movement direction as well as the
    // position and rotation.
    EXPECT_EQ(Position(c), (eng::Vector3{3, 0, 3}));
    EXPECT_EQ(c.characterLocomotion.GetMovementDirection(), eng::Quaternion::Euler(0, 90, 0) * eng::Vector3::forward);
    Frames(30);
    EXPECT_GT(Position(c).x, 4.0f) << "walks on along its new forward";
    // The character walks along world +x, but the record is in its own axes, where that is +z.
    EXPECT_NEAR(c.GetCharacterState().forwardSpeed.z, 4.0f, 0.05f) << "forward in its own axes";
    EXPECT_NEAR(c.GetCharacterState().forwardSpeed.x, 0.0f, 0.05f);
    EXPECT_NEAR(c.GetCharacterState().sidesSpeed, 0.0f, 0.02f);

    // Sideways: a tank moves along the direction as given, whatever its heading.
    c.characterLocomotion.SetTankDirection({0, 0, -1}, 0.0f);
    Frames(3);
    EXPECT_NEAR(c.GetCharacterState().forwardSpeed.x, 2.0f, 0.05f) << "-z is its right; half speed facing away";
    // The value is the angle in radians from the heading to the movement, here a quarter turn to
    // the right.
    EXPECT_NEAR(c.GetCharacterState().sidesSpeed, 3.14159265f / 2.0f, 0.02f);

    c.characterLocomotion.ChangeHeight(1.2f);
    EXPECT_EQ(Controller(c).height, 1.2f);
    // The centre becomes half the new height, 1.2 / 2 = 0.6; the skin width that the fixture added
    // to it is not kept.
    EXPECT_EQ(Controller(c).center, (eng::Vector3{0, 0.6f, 0}));
}

} // namespace
