// What each motor type asks of the camera for one subject: the player at (2, 0, 10) facing +x, the motor at (0, 3, 0)
// facing +z, one second after the motor became active.
#include "framework/camera/CameraMotorTypeAdventure.h"
#include "framework/camera/CameraMotorTypeFirstPerson.h"
#include "framework/camera/CameraMotorTypeFixed.h"
#include "framework/camera/CameraMotorTypeFollow.h"
#include "framework/camera/CameraMotorTypeRailway.h"
#include "framework/camera/CameraMotorTypeTarget.h"
#include "framework/camera/CameraMotorTypeTween.h"

#include "tests/framework/camera/CameraFixture.h"
#include "tests/support/ParamName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace {

using namespace Tavrin::Camera;
using eng::Vector3;
using Tavrin::Core::TargetDirection;
using Tavrin::Core::TargetPosition;
using Tavrin::Core::TargetSceneObject;

// The player is off the motor's axes and faces a different way from it, so a motor type that mixes
// up the two positions or facings gives a wrong result in at least one case.
constexpr Vector3 PLAYER{2, 0, 10};
constexpr Vector3 MOTOR{0, 3, 0};

Vector3 Unit(Vector3 v) {
    return v.Normalized();
}

// Holds a recipe and the expected pose, not a motor: the table is built before any World exists,
// so each test calls `make` on its own fixture. A plain function pointer is enough because the
// lambdas capture nothing.
struct MotorCase {
    const char* name;
    ICameraMotorType& (*make)(test::CameraFixture& f);
    Vector3 position;
    Vector3 direction;
};

void PrintTo(const MotorCase& c, std::ostream* os) {
    *os << c.name;
}

const MotorCase CASES[] = {
    {"FixedLooksAlongItsOwnForward",
     [](test::CameraFixture& f) -> ICameraMotorType& { return f.MakeMotor<CameraMotorTypeFixed>("m", MOTOR); },
     MOTOR,
     {0, 0, 1}},
    {"FixedLooksAtThePlayer",
     [](test::CameraFixture& f) -> ICameraMotorType& {
         return f.MakeMotor<CameraMotorTypeFixed>("m", MOTOR, {}, [](CameraMotor&, CameraMotorTypeFixed& t) {
             t.lookAt.target = TargetDirection::Target::Player;
         });
     },
     MOTOR, Unit(PLAYER - MOTOR)},
    {"RailwayHalfwayAlongTheLineIsHalfwayAlongTheRail",
     [](test::CameraFixture& f) -> ICameraMotorType& {
         // The player's z of 10 is half of the line from z 0 to 20, so the camera is halfway from
         // x 0 to x 10. The end point is a world position: taken as an offset from the motor it
         // would raise the camera above y 3.
         return f.MakeMotor<CameraMotorTypeRailway>("m", MOTOR, {}, [](CameraMotor&, CameraMotorTypeRailway& t) {
             t.targetPoints = {{2, 0, 0}, {2, 0, 20}};
             t.cameraEndPoint = {10, 3, 0};
         });
     },
     {5, 3, 0},
     Unit(PLAYER - Vector3{5, 3, 0})},
    {"RailwayBeforeTheLineStaysAtTheMotor",
     [](test::CameraFixture& f) -> ICameraMotorType& {
         // The player is 2 short of the line's start, a fraction of -2 / 8, which is held at 0
         // instead of running the camera backwards off the rail.
         return f.MakeMotor<CameraMotorTypeRailway>("m", MOTOR, {}, [](CameraMotor&, CameraMotorTypeRailway& t) {
             t.targetPoints = {{2, 0, 12}, {2, 0, 20}};
             t.cameraEndPoint = {10, 3, 0};
         });
     },
     MOTOR, Unit(PLAYER - MOTOR)},
    {"RailwayBeyondTheLineIsAtTheEnd",
     [](test::CameraFixture& f) -> ICameraMotorType& {
         // Here the fraction is 10 / 5 = 2, held at 1.
         return f.MakeMotor<CameraMotorTypeRailway>("m", MOTOR, {}, [](CameraMotor&, CameraMotorTypeRailway& t) {
             t.targetPoints = {{2, 0, 0}, {2, 0, 5}};
             t.cameraEndPoint = {10, 3, 0};
         });
     },
     {10, 3, 0},
     Unit(PLAYER - Vector3{10, 3, 0})},
    {"FollowKeepsItsWorldOffset",
     [](test::CameraFixture& f) -> ICameraMotorType& { return f.MakeMotor<CameraMotorTypeFollow>("m", MOTOR); },
     PLAYER + Vector3{0, 2, -3}, Unit({0, -2, 3})},
    {"TargetStandsBehindTheAnchorAndToItsRight",
     [](test::CameraFixture& f) -> ICameraMotorType& {
         // The anchor is (2, 1, 10) and the target lies along +z from it, so 3 behind gives z 7
         // and half a unit to the right gives x 2.5. The expected direction is parallel to the
         // line from anchor to target; aiming from the shifted camera at the target itself would
         // tilt it by about 0.04 in x, well over the tolerance.
         return f.MakeMotor<CameraMotorTypeTarget>("m", MOTOR, {}, [](CameraMotor&, CameraMotorTypeTarget& t) {
             t.anchorOffset = {0, 1, 0}; // in the player's axes: up either way
             t.target.target = TargetPosition::Target::Position;
             t.target.targetPosition = {2, 1, 20};
         });
     },
     {2.5f, 1, 7},
     {0, 0, 1}},
    {"TweenEasesHalfTheWayInAsAQuarter",
     [](test::CameraFixture& f) -> ICameraMotorType& {
         // At one second the tween is at half its time, and QuadIn makes that 0.5 squared = 0.25
         // of the 10 units, so x is 2.5. This case depends on the number of frames the test runs.
         return f.MakeMotor<CameraMotorTypeTween>("m", MOTOR, {}, [](CameraMotor&, CameraMotorTypeTween& t) {
             t.cameraEndPoint = {10, 3, 0};
             t.easing = Tavrin::Core::Easing::EaseType::QuadIn;
         });
     },
     {2.5f, 3, 0},
     {0, 0, 1}},
    {"FirstPersonIsAtThePlayersHeadLookingItsWay",
     [](test::CameraFixture& f) -> ICameraMotorType& { return f.MakeMotor<CameraMotorTypeFirstPerson>("m", MOTOR); },
     PLAYER + Vector3{0, 2, 0},
     {1, 0, 0}},
    {"AdventureOrbitsBehindThePlayerLookingAtIt",
     [](test::CameraFixture& f) -> ICameraMotorType& { return f.MakeMotor<CameraMotorTypeAdventure>("m", MOTOR); },
     PLAYER + Vector3{-3, 1, 0},
     {1, 0, 0}},
};

class CameraMotorTypesTest : public test::CameraFixture, public ::testing::WithParamInterface<MotorCase> {};

TEST_P(CameraMotorTypesTest, DesiredPositionAndDirection) {
    const MotorCase& c = GetParam();
    MakePlayer(PLAYER, {0, 90, 0});
    ICameraMotorType& type = c.make(*this);
    // The camera starts without a motor and the change comes after a frame, so the motor becomes
    // active at a known moment. The 60 frames that follow are the one second the tween's expected
    // position is worked out for.
    CameraController& controller = MakeCamera();
    Frames(1);
    controller.ChangeCameraMotor(&MotorOf(type), 0.0f);
    Frames(60);
    // The motor type is asked directly, so an error in its own pose shows apart from one in how
    // the controller follows it.
    const Vector3 position = type.GetPosition(controller, false);
    const Vector3 direction = type.GetDirection(controller, false);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(position[i], c.position[i], 1e-3f) << "position axis " << i;
        EXPECT_NEAR(direction[i], c.direction[i], 1e-3f) << "direction axis " << i;
    }
    // The controller has caught up with what the motor asks (the tween is still under way and the smoothing lags).
    if (std::string(c.name).rfind("Tween", 0) != 0) {
        // The exemption above goes by the start of the case's name, so renaming the tween case
        // would bring it under these checks. A new case whose motor is still moving after a second
        // needs an exemption too.
        EXPECT_LT(eng::Vector3::Distance(controller.GetTransform().Position(), c.position), 1e-3f);
        EXPECT_LT(eng::Vector3::Distance(controller.GetTransform().Forward(), c.direction), 1e-3f);
    }
}

// The case name becomes part of the test's name, so it has to be unique within the table.
INSTANTIATE_TEST_SUITE_P(Motors, CameraMotorTypesTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<MotorCase>& p) { return test::ParamName(p.param.name); });

} // namespace
