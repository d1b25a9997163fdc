/*
 * Runs one move-to action against a walking character and checks both halves of its contract:
 * InstantExecute returns true when nothing is left to wait for, and otherwise the routine made
 * from Execute carries the wait. The waiting tests therefore call Instant first, then Start, then
 * step frames until the routine ends. Control of the character is the state to follow through
 * them: it is taken while the routine waits and given back on arrival, on a cancelling key and on
 * Stop.
 */
#include "tests/framework/characters/CharacterFixture.h"

#include "framework/characters/ActionCharacterMoveTo.h"
#include "framework/characters/LocomotionSystemDirectional.h"
#include "framework/characters/LocomotionSystemTarget.h"

#include "framework/variables/LocalVariables.h"
#include "framework/variables/MBVariable.h"

#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Tavrin::Characters::ActionCharacterMoveTo;
using Tavrin::Characters::LocomotionSystemDirectional;
using Tavrin::Characters::LocomotionSystemTarget;
using Tavrin::Characters::NavigationMarker;
using Tavrin::Characters::TargetCharacter;
using MOVE_TO = ActionCharacterMoveTo::MOVE_TO;

class ActionCharacterMoveToTest : public test::CharacterFixture {
protected:
    ActionCharacterMoveToTest() {
        walker = &MakeCharacter({0, 0, 0});
        eng::SceneObject& host = W().CreateObject("Script");
        action = &host.AddComponent<ActionCharacterMoveTo>();
        // With the invoker as target, the walker has to be passed as the invoker to InstantExecute
        // and Execute, as Instant and Start do.
        action->target = TargetCharacter(TargetCharacter::Target::Invoker);
        place = &W().CreateObject("Place");
        place->GetTransform().SetPosition({0, 0, 4});
    }

    bool Instant() { return action->InstantExecute(&walker->Object(), actions, 0); }
    eng::RoutineHandle Start() { return action->StartRoutine(action->Execute(&walker->Object(), actions, 0)); }
    /// Frames until `routine` ends, at most `limit`; the frames taken.
    int FramesUntilDone(const eng::RoutineHandle& routine, int limit) {
        // A frame runs before the first check, so 1 means the routine ended in the very next
        // frame. A result of limit + 1 means it was still running at the end.
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (!routine.Running()) return i;
        }
        return limit + 1;
    }

    Character* walker = nullptr;
    ActionCharacterMoveTo* action = nullptr;
    eng::SceneObject* place = nullptr;
    Tavrin::Core::ActionArray actions;
};

TEST_F(ActionCharacterMoveToTest, WithoutWaitingTheWalkStartsAndTheActionIsDone) {
    action->waitUntilArrives = false;
    action->moveTo = MOVE_TO::Transform;
    action->transform = eng::Ref<eng::Transform>(&place->GetTransform());
    EXPECT_TRUE(Instant());
    EXPECT_TRUE(walker->IsControllable()) << "not touched";
    // The walk of 4 m takes about a second at 4 m/s, so 90 frames, a second and a half, leave room
    // to arrive.
    Frames(90);
    EXPECT_LE(Flat(Position(*walker), {0, 0, 4}), 0.05f);
}

TEST_F(ActionCharacterMoveToTest, AMissingDestinationOrCharacterDoesNothingAndIsDone) {
    action->moveTo = MOVE_TO::Transform; // no transform set
    // A wait must not begin for a walk that cannot start, so the action is done at once in both
    // modes. The directional system still being current shows that no walk to a target was
    // ordered.
    for (const bool wait : {false, true}) {
        action->waitUntilArrives = wait;
        EXPECT_TRUE(Instant()) << (wait ? "waiting" : "not waiting");
        EXPECT_NE(
            dynamic_cast<const LocomotionSystemDirectional*>(walker->characterLocomotion.CurrentLocomotionSystem()),
            nullptr);
    }
    action->transform = eng::Ref<eng::Transform>(&place->GetTransform());
    // The transform is valid by now and waiting is still on from the loop's last pass, so the
    // missing character alone decides the result.
    EXPECT_TRUE(action->InstantExecute(place, actions, 0)) << "the invoker has no character";
}

TEST_F(ActionCharacterMoveToTest, WaitingTheCharacterIsNotControllableUntilItArrivesAtTheMarker) {
    eng::SceneObject& markerObject = W().CreateObject("Marker");
    // A yaw of 90 degrees turns the marker's forward from +z to +x, which is the heading of 90
    // expected at the end.
    markerObject.GetTransform().SetPositionAndRotation({3, 0, 3}, eng::Quaternion::Euler(0, 90, 0));
    auto& marker = markerObject.AddComponent<NavigationMarker>();
    marker.stopThreshold = 0.5f;
    action->moveTo = MOVE_TO::Marker;
    action->marker = eng::Ref<NavigationMarker>(&marker);

    ASSERT_FALSE(Instant());
    const eng::RoutineHandle routine = Start();
    EXPECT_FALSE(walker->IsControllable());
    EXPECT_EQ(dynamic_cast<const LocomotionSystemTarget*>(walker->characterLocomotion.CurrentLocomotionSystem())
                  ->stopThreshold,
              0.5f)
        << "the marker's threshold, above the action's";
    const int frames = FramesUntilDone(routine, 300);
    EXPECT_LT(frames, 300);
    EXPECT_EQ(routine.LastValue().kind, eng::RoutineValue::Kind::Int);
    EXPECT_EQ(routine.LastValue().value, 0);
    EXPECT_TRUE(walker->IsControllable()) << "given back";
    // The walk ends in the first frame within 0.5 m. At 4 m/s a frame covers about 0.07 m, so
    // roughly 0.43 m or more must be left.
    const float left = Flat(Position(*walker), {3, 0, 3});
    EXPECT_LE(left, 0.5f);
    EXPECT_GT(left, 0.4f);
    EXPECT_NEAR(Heading(*walker), 90.0f, 1e-3f) << "facing the marker's forward";
}

TEST_F(ActionCharacterMoveToTest, AnEmptyObjectVariableLeavesTheCharacterWhereItIs) {
    auto& holder = walker->Object().AddComponent<Tavrin::Variables::MBVariable>();
    // The variable exists but holds no object. Unlike an unset transform this does not finish the
    // action at once: InstantExecute returns false and the routine has to end the wait.
    holder.variable =
        Tavrin::Variables::Variable("goal", Tavrin::Variables::DataType::SceneObject, Tavrin::Variables::Boxed());
    walker->Object().AddComponent<Tavrin::Variables::LocalVariables>().references = {
        eng::Ref<Tavrin::Variables::MBVariable>(&holder)};
    action->moveTo = MOVE_TO::Variable;
    action->variable.local.name = "goal";
    action->variable.local.targetType = Tavrin::Variables::HelperLocalVariable::Target::Invoker;
    Frames(5);
    const Vector3 stood = Position(*walker);
    ASSERT_FALSE(Instant());
    const eng::RoutineHandle routine = Start();
    EXPECT_EQ(FramesUntilDone(routine, 10), 1) << "arrived at the first check";
    EXPECT_LT(Flat(Position(*walker), stood), 1e-3f);
}

TEST_F(ActionCharacterMoveToTest, AKeyHeldAfterTheCancelDelayAbortsTheRestOfTheList) {
    eng::Input input(W());
    action->moveTo = MOVE_TO::Position;
    // At 4 m/s, 15 m take 3.75 s or 225 frames, so arrival cannot be what ends the routine within
    // the 80 frames stepped here.
    action->position = {0, 0, 15};
    action->cancelable = true;
    action->cancelDelay = 0.5f;
    ASSERT_FALSE(Instant());
    const eng::RoutineHandle routine = Start();
    // The key goes down once and is not released, so it is already held when the delay of 0.5 s,
    // 30 frames, runs out. After the first 20 frames about 10 remain, within the 15 allowed.
    input.QueueEvent(eng::InputEvent::KeyChange(eng::Key::Space, true));
    Frames(20);
    EXPECT_TRUE(routine.Running()) << "held before the delay";
    const int frames = FramesUntilDone(routine, 60);
    EXPECT_LE(frames, 15) << "aborted once the delay was over";
    EXPECT_EQ(routine.LastValue().value, ActionCharacterMoveTo::CANCELED_JUMP);
    EXPECT_TRUE(walker->IsControllable());
}

TEST_F(ActionCharacterMoveToTest, StopEndsTheWaitAndTheCharacterStandsWhereItIs) {
    action->moveTo = MOVE_TO::Position;
    action->position = {0, 0, 15};
    ASSERT_FALSE(Instant());
    const eng::RoutineHandle routine = Start();
    Frames(10);
    action->Stop();
    EXPECT_TRUE(walker->IsControllable());
    // Stop returns control at once, but the routine ends only when the next frame resumes it.
    EXPECT_EQ(FramesUntilDone(routine, 5), 1);
    const Vector3 stopped = Position(*walker);
    Frames(30);
    EXPECT_LT(Flat(Position(*walker), stopped), 0.1f);
}

} // namespace
