/*
 * Runs the camera actions in a world with one camera controller and motors made on demand, then
 * reads back what the motor type or the controller holds. Most tests use an action's instant form,
 * where a true answer means that it has finished; the offset blend runs from an action list over
 * several frames instead. Some actions write into a motor they are given, the rotate action falls
 * back on the main motor, and the rest reach the controller through the camera hook, whose absence
 * the last test covers.
 */
#include "framework/camera/ActionAdventureCamera.h"
#include "framework/camera/ActionCameraChange.h"
#include "framework/camera/ActionCameraChangeVariable.h"
#include "framework/camera/ActionCameraCullingMask.h"
#include "framework/camera/ActionCameraDamping.h"
#include "framework/camera/ActionCameraRotate.h"
#include "framework/camera/ActionCameraShakeBurst.h"
#include "framework/camera/ActionCameraShakeSustain.h"
#include "framework/camera/ActionFPSCamera.h"
#include "framework/camera/ActionFixedCamera.h"
#include "framework/camera/ActionFollowCamera.h"
#include "framework/camera/ActionRailwayCamera.h"
#include "framework/camera/ActionTargetCamera.h"
#include "framework/camera/CameraMotorTypeAdventure.h"
#include "framework/camera/CameraMotorTypeFirstPerson.h"
#include "framework/camera/CameraMotorTypeFixed.h"
#include "framework/camera/CameraMotorTypeFollow.h"
#include "framework/camera/CameraMotorTypeRailway.h"
#include "framework/camera/CameraMotorTypeTarget.h"

#include "framework/variables/LocalVariables.h"
#include "framework/variables/MBVariable.h"

#include "tests/framework/camera/CameraFixture.h"
#include "tests/framework/core/ActionTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace Tavrin::Camera;
using eng::Vector3;
using Tavrin::Core::ActionArray;
using Tavrin::Core::TargetDirection;
using Tavrin::Core::TargetPosition;
using Tavrin::Core::TargetSceneObject;

// Types derived from the motor types: the setting actions pass them over, the rotate action does not.
class DerivedFollow : public CameraMotorTypeFollow {};
// These subclasses add no members, so a different outcome can come only from the runtime type of
// the motor.
class DerivedAdventure : public CameraMotorTypeAdventure {};
class DerivedFirstPerson : public CameraMotorTypeFirstPerson {};

// The members are public because the case tables call Run and Motor through a CameraActionsTest
// reference, which protected access would not allow from the classes that TEST_F derives.
class CameraActionsTest : public test::CameraFixture {
public:
    CameraActionsTest() { controller = &MakeCamera(); }

    /// Runs the instant form of a new action of type A, set up by `setup`; returns what it answered.
    template <class A> bool Run(const std::function<void(A&)>& setup = {}, eng::SceneObject* target = nullptr) {
        A& action = W().CreateObject("action").AddComponent<A>();
        // Runs after the component exists, so it overrides the action's defaults; a test without a
        // setup checks those defaults.
        if (setup) setup(action);
        ActionArray actions;
        // The action stands in no real list, hence the empty array and index 0. The target takes
        // the place of the invoker and may be null for actions that do not look at it.
        return action.InstantExecute(target, actions, 0);
    }
    // Returns the motor type, not the CameraMotor that carries it; MotorOf leads from one to the
    // other.
    template <class T> T& Motor(const char* name, bool main = false) {
        return MakeMotor<T>(name, {0, 0, 0}, {}, [main](CameraMotor& m, T&) { m.isMainCameraMotor = main; });
    }

    CameraController* controller = nullptr;
};

// Each setting action writes into a motor whose type is exactly its class, and into no other.
TEST_F(CameraActionsTest, SettingActionsWriteOnlyIntoTheirExactMotorType) {
    // One row makes a motor, runs an action on it and asks whether the action's settings have
    // arrived. The functions take the fixture as an argument, so the lambdas in the table need no
    // capture of the test.
    struct Case {
        const char* what;
        std::function<ICameraMotorType&(CameraActionsTest&)> make;
        std::function<bool(CameraActionsTest&, CameraMotor&)> run; // runs the action on the motor
        std::function<bool(ICameraMotorType&)> changed;
        // Whether the settings should have arrived. The action has to answer true in either case.
        bool expected;
    };
    auto follow = [](CameraActionsTest& t, CameraMotor& m) {
        return t.Run<ActionFollowCamera>([&m](ActionFollowCamera& a) {
            a.cameraMotor = eng::Ref<CameraMotor>(m);
            a.lookAt.target = TargetDirection::Target::Point;
        });
    };
    // The setup sets only lookAt, so the anchor on Invoker is what an action with that field left
    // alone should write. The pointer cast also accepts a derived motor, so a false answer there
    // means that the settings did not arrive, not that the cast failed.
    auto followChanged = [](ICameraMotorType& t) {
        auto* f = dynamic_cast<CameraMotorTypeFollow*>(&t);
        return f && f->lookAt.target == TargetDirection::Target::Point &&
               f->anchor.target == TargetSceneObject::Target::Invoker;
    };
    auto target = [](CameraActionsTest& t, CameraMotor& m) {
        return t.Run<ActionTargetCamera>([&m](ActionTargetCamera& a) {
            a.cameraMotor = eng::Ref<CameraMotor>(m);
            // A recognizable value: targetChanged looks for 7 to tell that the action's settings
            // were copied.
            a.anchorDistance = 7;
        });
    };
    auto targetChanged = [](ICameraMotorType& t) {
        auto* s = dynamic_cast<CameraMotorTypeTarget*>(&t);
        return s && s->anchorDistance == 7.0f && s->target.target == TargetPosition::Target::Invoker;
    };
    const Case cases[] = {
        {"follow on a follow motor",
         [](CameraActionsTest& t) -> ICameraMotorType& { return t.Motor<CameraMotorTypeFollow>("f"); }, follow,
         followChanged, true},
        {"follow on a derived follow motor",
         [](CameraActionsTest& t) -> ICameraMotorType& { return t.Motor<DerivedFollow>("d"); }, follow, followChanged,
         false},
        {"follow on a target motor",
         [](CameraActionsTest& t) -> ICameraMotorType& { return t.Motor<CameraMotorTypeTarget>("t"); }, follow,
         targetChanged, false},
        {"target on a target motor",
         [](CameraActionsTest& t) -> ICameraMotorType& { return t.Motor<CameraMotorTypeTarget>("t"); }, target,
         targetChanged, true},
        {"fixed on a fixed motor",
         [](CameraActionsTest& t) -> ICameraMotorType& { return t.Motor<CameraMotorTypeFixed>("x"); },
         [](CameraActionsTest& t, CameraMotor& m) {
             return t.Run<ActionFixedCamera>([&m](ActionFixedCamera& a) {
                 a.cameraMotor = eng::Ref<CameraMotor>(m);
                 a.lookAt.target = TargetDirection::Target::Camera;
             });
         },
         [](ICameraMotorType& t) {
             // A static_cast is enough here, as this row's own make function builds exactly this
             // type; the shared predicates above serve several types and have to test first.
             return static_cast<CameraMotorTypeFixed&>(t).lookAt.target == TargetDirection::Target::Camera;
         },
         true},
        {"railway on a railway motor",
         [](CameraActionsTest& t) -> ICameraMotorType& { return t.Motor<CameraMotorTypeRailway>("r"); },
         [](CameraActionsTest& t, CameraMotor& m) {
             // Only the motor is named, so the check below is about the settings that the action
             // carries by default.
             return t.Run<ActionRailwayCamera>(
                 [&m](ActionRailwayCamera& a) { a.cameraMotor = eng::Ref<CameraMotor>(m); });
         },
         [](ICameraMotorType& t) {
             return static_cast<CameraMotorTypeRailway&>(t).target.target == TargetPosition::Target::Invoker;
         },
         true},
        {"first person on a derived first-person motor",
         [](CameraActionsTest& t) -> ICameraMotorType& { return t.Motor<DerivedFirstPerson>("p"); },
         [](CameraActionsTest& t, CameraMotor& m) {
             return t.Run<ActionFPSCamera>([&m](ActionFPSCamera& a) { a.cameraMotor = eng::Ref<CameraMotor>(m); });
         },
         [](ICameraMotorType& t) { return static_cast<CameraMotorTypeFirstPerson&>(t).headbobPeriod == 0.5f; }, false},
        {"first person on a first-person motor",
         [](CameraActionsTest& t) -> ICameraMotorType& { return t.Motor<CameraMotorTypeFirstPerson>("p"); },
         [](CameraActionsTest& t, CameraMotor& m) {
             return t.Run<ActionFPSCamera>([&m](ActionFPSCamera& a) { a.cameraMotor = eng::Ref<CameraMotor>(m); });
         },
         [](ICameraMotorType& t) {
             auto& p = static_cast<CameraMotorTypeFirstPerson&>(t);
             return p.headbobPeriod == 0.5f &&
                    p.modelManipulator == CameraMotorTypeFirstPerson::ModelManipulator::StiffSpineAnimation;
         },
         true},
        {"adventure on a derived adventure motor",
         [](CameraActionsTest& t) -> ICameraMotorType& { return t.Motor<DerivedAdventure>("a"); },
         [](CameraActionsTest& t, CameraMotor& m) {
             return t.Run<ActionAdventureCamera>([&m](ActionAdventureCamera& a) {
                 a.cameraMotor = eng::Ref<CameraMotor>(m);
                 // Turned off because the motor is expected to start with zoom allowed: the
                 // derived motor in this row must still have it on afterwards.
                 a.allowZoom = false;
             });
         },
         [](ICameraMotorType& t) { return !static_cast<CameraMotorTypeAdventure&>(t).allowZoom; }, false},
    };
    for (const Case& c : cases) {
        ICameraMotorType& type = c.make(*this);
        // A motor of the wrong type is no error: the action leaves it alone and still reports that
        // it has finished, so a list would not hang on it.
        EXPECT_TRUE(c.run(*this, MotorOf(type))) << c.what << ": finishes at once";
        EXPECT_EQ(c.changed(type), c.expected) << c.what;
    }
}

TEST_F(CameraActionsTest, TheRotateActionTurnsAnyOrbitOrHeadMotorByItsAnglesDefaultingToTenDegreesOfPitch) {
    struct Case {
        const char* what;
        std::function<ICameraMotorType&(CameraActionsTest&)> make;
    };
    const Case cases[] = {
        {"adventure",
         [](CameraActionsTest& t) -> ICameraMotorType& { return t.Motor<CameraMotorTypeAdventure>("a", true); }},
        {"derived adventure",
         [](CameraActionsTest& t) -> ICameraMotorType& { return t.Motor<DerivedAdventure>("d", true); }},
        {"first person",
         [](CameraActionsTest& t) -> ICameraMotorType& { return t.Motor<CameraMotorTypeFirstPerson>("p", true); }},
        {"derived first person",
         [](CameraActionsTest& t) -> ICameraMotorType& { return t.Motor<DerivedFirstPerson>("q", true); }},
    };
    // Reads the accumulated target rotation as yaw, pitch, roll: X holds the yaw and Y the pitch,
    // as the expected differences below show.
    auto angles = [](ICameraMotorType& t) {
        if (auto* a = dynamic_cast<CameraMotorTypeAdventure*>(&t))
            return Vector3{a->targetRotationX, a->targetRotationY, a->targetRotationZ};
        // The reference cast throws std::bad_cast for a type that is neither kind, so a wrong row
        // fails instead of reading the wrong fields.
        auto& p = dynamic_cast<CameraMotorTypeFirstPerson&>(t);
        return Vector3{p.targetRotationX, p.targetRotationY, p.targetRotationZ};
    };
    for (const Case& c : cases) {
        ICameraMotorType& type = c.make(*this); // the main motor: the rotate action's default
        // Each row makes a new main motor while the earlier ones still exist. This makes sure the
        // newest has taken over before the action, which names no motor, relies on it.
        ASSERT_EQ(CameraMotor::MAIN_MOTOR.Get(), &MotorOf(type));
        // The checks use differences from here, so they do not depend on the angles a motor starts
        // with.
        const Vector3 before = angles(type);
        EXPECT_TRUE(Run<ActionCameraRotate>());
        EXPECT_TRUE(Vector3::ExactlyEqual(angles(type) - before, {0, 10, 0})) << c.what << ": the pitch only";
        Run<ActionCameraRotate>([](ActionCameraRotate& a) {
            a.yaw.value = 5;
            a.pitch.value = 0;
            a.roll.value = 2;
        });
        // The action adds to the angles instead of setting them: (0, 10, 0) from the first run
        // plus (5, 0, 2) gives (5, 10, 2).
        EXPECT_TRUE(Vector3::ExactlyEqual(angles(type) - before, {5, 10, 2})) << c.what << ": yaw and roll";
    }
    // This motor replaces the last row's as the main one, so the rotate action now meets a type
    // without angles to turn.
    auto& fixed = Motor<CameraMotorTypeFixed>("x", true);
    EXPECT_TRUE(Run<ActionCameraRotate>()) << "another kind of motor: nothing, and finished";
    (void)fixed;
}

TEST_F(CameraActionsTest, TheAdventureActionBlendsTheOffsetsLinearlyAndLandsOnThemExactly) {
    auto& orbit = Motor<CameraMotorTypeAdventure>("Orbit");
    test::Trace trace;
    test::ListBuilder list(W(), "script");
    auto& blend = list.Add<ActionAdventureCamera>();
    blend.cameraMotor = eng::Ref<CameraMotor>(MotorOf(orbit));
    blend.changeTargetOffset = true;
    blend.targetOffset = {0, 3, 0}; // from (0, 1, 0)
    blend.pivotOffset = {9, 9, 9};  // not asked for: stays
    // Stands behind the blend in the list, so its line appears in the trace only once the blend
    // has let the list go on.
    list.Record(trace, "after");
    list.Actions().Execute();
    Frames(6, 0.02f); // 0.12 of 0.2 s
    // 0.12 of 0.2 s is 0.6 of the way from 1 to 3, which gives 2.2.
    EXPECT_NEAR(orbit.targetOffset.y, 1.0f + 2.0f * 0.6f, 1e-4f);
    EXPECT_TRUE(Vector3::ExactlyEqual(orbit.pivotOffset, Vector3::zero));
    EXPECT_TRUE(trace.lines.empty()) << "the list waits for the blend";
    // Brings the time to 0.22 s, past the end. Carrying the line on would give 3.2, so the blend
    // has to stop at its end value and not merely come close.
    Frames(5, 0.02f);
    EXPECT_TRUE(Vector3::ExactlyEqual(orbit.targetOffset, {0, 3, 0})) << "exactly the new offset";
    ASSERT_EQ(trace.Names(), (std::vector<std::string>{"after"}));

    // With no offset change asked for there is nothing to blend, so the instant form writes the
    // plain settings and answers true.
    EXPECT_TRUE(Run<ActionAdventureCamera>([&](ActionAdventureCamera& a) {
        a.cameraMotor = eng::Ref<CameraMotor>(MotorOf(orbit));
        a.avoidWallClip = false;
    })) << "without a change of offsets it finishes in the call";
    EXPECT_FALSE(orbit.avoidWallClip);
}

TEST_F(CameraActionsTest, ChangeDampingShakesAndCullingGoToTheHookedCamera) {
    auto& a = Motor<CameraMotorTypeFixed>("A", true);
    auto& b = Motor<CameraMotorTypeFixed>("B");
    // No motor is named: the flag alone makes the action choose the main one, which is A.
    EXPECT_TRUE(Run<ActionCameraChange>([](ActionCameraChange& x) { x.mainCameraMotor = true; }));
    EXPECT_EQ(controller->currentCameraMotor.Get(), &MotorOf(a));

    // The variable's object carries the motor.
    eng::SceneObject& invoker = W().CreateObject("invoker");
    // The variable holds the motor's scene object, not the motor, so the action has to find the
    // motor on that object.
    auto& holder = invoker.AddComponent<Tavrin::Variables::MBVariable>();
    holder.variable = Tavrin::Variables::Variable("shot", Tavrin::Variables::DataType::SceneObject,
                                                  Tavrin::Variables::Boxed(&b.Object()));
    invoker.AddComponent<Tavrin::Variables::LocalVariables>().references = {
        eng::Ref<Tavrin::Variables::MBVariable>(holder)};
    // The name is looked up among the invoker's local variables, which is why the invoker is
    // passed as the target of the run.
    auto byVariable = [&](const char* name) {
        return Run<ActionCameraChangeVariable>(
            [name](ActionCameraChangeVariable& x) {
                x.variable.variableType = Tavrin::Variables::VariableProperty::GetVarType::LocalVariable;
                x.variable.local.name = name;
                x.variable.local.targetType = Tavrin::Variables::HelperLocalVariable::Target::Invoker;
                x.transitionTime = 1.5f;
            },
            &invoker);
    };
    // The failing lookup comes first, while A is still current, so a wrong switch to B would be
    // seen.
    EXPECT_TRUE(byVariable("missing"));
    EXPECT_EQ(controller->currentCameraMotor.Get(), &MotorOf(a)) << "no object: nothing";
    EXPECT_TRUE(byVariable("shot"));
    EXPECT_EQ(controller->currentCameraMotor.Get(), &MotorOf(b));
    EXPECT_EQ(controller->transitionDuration, 1.5f);

    Run<ActionCameraDamping>([](ActionCameraDamping& x) {
        x.dampingTranslation = 0.3f;
        x.dampingRotation = 0.7f;
    });
    EXPECT_EQ(controller->cameraSmoothTime.positionDuration, 0.3f);
    EXPECT_EQ(controller->cameraSmoothTime.rotationDuration, 0.7f);

    // Run without a setup, so roughness 10 and magnitude 0.5 are the action's defaults. The size
    // is asserted before entry 0 is read.
    Run<ActionCameraShakeBurst>();
    ASSERT_EQ(controller->shakes.size(), 1u);
    EXPECT_EQ(controller->shakes[0].roughness, 10.0f);
    EXPECT_EQ(controller->shakes[0].magnitude, 0.5f);
    EXPECT_FALSE(controller->shakes[0].origin) << "no origin unless asked for";
    // Asks for an origin but names no object, which makes the action fall back on the camera's
    // transform.
    Run<ActionCameraShakeBurst>([](ActionCameraShakeBurst& x) { x.setOrigin = true; });
    EXPECT_EQ(controller->shakes[1].origin.Get(), &controller->GetTransform()) << "the camera by default";
    EXPECT_EQ(controller->shakes[1].radius, 10.0f);

    Run<ActionCameraShakeSustain>();
    // Copied by value, because the next start replaces the shake it is read from.
    const Vector3 firstSeed = controller->sustainShake->seed;
    Run<ActionCameraShakeSustain>([](ActionCameraShakeSustain& x) { x.magnitude = 0.9f; });
    EXPECT_EQ(controller->sustainShake->magnitude, 0.9f) << "a second start replaces the first";
    // A new seed shows that the second start made a fresh shake and did not just change the
    // magnitude of the running one.
    EXPECT_FALSE(Vector3::ExactlyEqual(controller->sustainShake->seed, firstSeed));
    // Stopping does not cut the shake off: the sustained slot is emptied and a fading shake joins
    // the list, which with the two bursts makes three entries.
    Run<ActionCameraShakeSustain>(
        [](ActionCameraShakeSustain& x) { x.type = ActionCameraShakeSustain::Type::StopShake; });
    EXPECT_FALSE(controller->sustainShake);
    ASSERT_EQ(controller->shakes.size(), 3u);
    EXPECT_EQ(controller->shakes[2].duration, 3.0f) << "fades over fadeTime";

    // Only bit 4 is set, a mask of 16; the action writes it to the eng::Camera component on the
    // controller's object.
    Run<ActionCameraCullingMask>([](ActionCameraCullingMask& x) { x.cullingMask = 1 << 4; });
    EXPECT_EQ(controller->Object().GetComponent<eng::Camera>()->cullingMask, 1 << 4);
}

TEST_F(CameraActionsTest, WithoutTheCameraHookEveryActionFinishesAndDoesNothing) {
    // A main motor stays available, so the change action below has something to switch to and only
    // the camera is absent.
    auto& motor = Motor<CameraMotorTypeFixed>("A", true);
    W().Destroy(controller->Object());
    EXPECT_TRUE(Run<ActionCameraChange>([](ActionCameraChange& x) { x.mainCameraMotor = true; }));
    EXPECT_TRUE(Run<ActionCameraDamping>());
    EXPECT_TRUE(Run<ActionCameraShakeBurst>());
    EXPECT_TRUE(Run<ActionCameraShakeSustain>());
    EXPECT_TRUE(Run<ActionCameraCullingMask>());
    // Run without a variable name or an invoker as well; it still has to finish instead of failing
    // on the lookup.
    EXPECT_TRUE(Run<ActionCameraChangeVariable>());
    EXPECT_TRUE(Run<ActionFixedCamera>()) << "no motor named";
    (void)motor;
}

} // namespace
