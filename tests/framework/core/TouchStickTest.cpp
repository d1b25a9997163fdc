/*
 * Drives a stick with pointer events or direct calls and checks its direction, its knob and the
 * notices it sends. Load() builds a canvas with a stick and a knob; Pointer() supplies an event
 * and the following Frames(1) lets the stick act on it. The stick turns the place in its container
 * into a direction of length 1 at most, moves the knob and raises touchStickMoved, which the
 * fixture records in moves. GetDirection() then gives that direction as it is or, in Discrete
 * mode, snapped to a fixed length.
 */
#include "tests/framework/core/InputFixture.h"
#include "tests/support/ParamName.h"

#include "framework/core/DatabaseGeneral.h"
#include "framework/core/EventSystemManager.h"
#include "framework/core/TouchStick.h"

#include "engine/ui/UiRect.h"

#include <gtest/gtest.h>

#include <ostream>

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float LEFT = 150, CENTRE = 300, RIGHT = 450, MIDDLE_ROW = 780;

using Tavrin::Core::TouchStick;
using Tavrin::Core::TouchStickMode;

/// A stick on a 1920 x 1080 screen under a canvas laid out for 1280 x 720 (1.5 pixels per canvas unit): its
/// container is 200 units square and, whatever its pivot, covers pixels 150 to 450 on both axes (bottom-left
/// origin), so its middle row is input y 780.
class TouchStickTest : public test::InputFixture {
protected:
    TouchStickTest() {
        screen.width = 1920;
        screen.height = 1080;
        // Directions are kept as text with four decimals, so whole lists can be compared exactly
        // in spite of float rounding.
        observers.Add(W().Events().touchStickMoved, [this](eng::Component&, eng::Vector2 d) {
            moves.push_back(fmt::format("{:.4f},{:.4f}", d.x, d.y));
        });
    }

    TouchStick& Load(float pivotX) {
        // Doubled braces are literal ones to fmt. The anchored position places the pivot, so it
        // moves with it: pivot 0 sits at 100 and pivot 1 at 300, and both put the left edge at 100
        // units.
        const std::string objects = fmt::format(
            R"({{"id": "hud", "name": "HUD", "components": [{{"type": "UiRect"}},
                  {{"type": "Canvas", "referenceWidth": 1280, "referenceHeight": 720}}],
                "children": [{{"id": "stick", "name": "Stick", "components": [
                  {{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [{0}, 0],
                   "anchoredPosition": [{1}, 100], "sizeDelta": [200, 200]}},
                  {{"type": "Image", "id": "bg"}},
                  {{"type": "TouchStick", "jsContainer": {{"ref": "bg"}}, "joystick": {{"ref": "knob.image"}}}}],
                  "children": [{{"id": "knob", "name": "Knob", "components": [
                    {{"type": "UiRect", "id": "knob.rect", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                     "sizeDelta": [60, 60]}},
                    {{"type": "Image", "id": "knob.image", "raycastTarget": false}}]}}]}}]}})",
            pivotX, 100.0f + 200.0f * pivotX);
        EXPECT_TRUE(LoadScene("Stick", objects));
        TouchStick* stick = W().FindFirst<TouchStick>();
        // A fatal gtest assertion can't be used in a function that returns a value, so a missing
        // stick ends the test by an exception.
        if (stick == nullptr) throw std::runtime_error("no stick");
        return *stick;
    }
    eng::Vector2 Knob() { return W().FindObject("Knob")->GetComponent<eng::UiRect>()->anchoredPosition; }

    ~TouchStickTest() override { observers.Clear(); } // before `moves` goes

    std::vector<std::string> moves;
    eng::Subscriptions observers;
};

struct PivotCase {
    float pivotX;
    float pointerX; ///< pixels
    float x;        ///< the stick's x there
    friend void PrintTo(const PivotCase& c, std::ostream* os) { *os << "pivot " << c.pivotX << " at " << c.pointerX; }
};

class TouchStickPivot : public TouchStickTest, public ::testing::WithParamInterface<PivotCase> {};

TEST_P(TouchStickPivot, MapsThePlaceInTheContainerByItsPivot) {
    const PivotCase& c = GetParam();
    TouchStick& stick = Load(c.pivotX);
    // The vertical pivot is 0 in every row, so the middle row reads y = 0 and only x varies with
    // the case.
    Pointer(eng::PointerKind::Down, {c.pointerX, MIDDLE_ROW}, 0);
    Frames(1);
    EXPECT_NEAR(stick.direction.x, c.x, 1e-5f);
    EXPECT_NEAR(stick.direction.y, 0.0f, 1e-5f);
    EXPECT_EQ(stick.direction.z, 0.0f);
}

// A pivot at either edge reads -1, 0 and 1 across the container; a centred one reads -1 in the middle (and
// would read -2 at the left edge, cut to length 1).
INSTANTIATE_TEST_SUITE_P(Pivots, TouchStickPivot,
                         ::testing::Values(PivotCase{0.0f, LEFT, -1.0f}, PivotCase{0.0f, CENTRE, 0.0f},
                                           PivotCase{0.0f, RIGHT, 1.0f}, PivotCase{1.0f, LEFT, -1.0f},
                                           PivotCase{1.0f, CENTRE, 0.0f}, PivotCase{1.0f, RIGHT, 1.0f},
                                           PivotCase{0.5f, LEFT, -1.0f}, PivotCase{0.5f, CENTRE, -1.0f},
                                           PivotCase{0.5f, RIGHT, 0.0f}),
                         [](const ::testing::TestParamInfo<PivotCase>& p) {
                             // gtest needs a different name for each row; the pivot and the
                             // pointer's x together tell them apart.
                             return test::ParamName("pivot", p.param.pivotX, "at", p.param.pointerX);
                         });

TEST_F(TouchStickTest, PressDragPastTheEdgeAndRelease) {
    TouchStick& stick = Load(0.0f);
    struct Step {
        eng::PointerKind kind;
        eng::Vector2 at; ///< input pixels
        float x, y, magnitude;
        eng::Vector2 knob; ///< canvas units: a third of the container's 200 at full deflection
    };
    const float diagonal = 1.0f / std::sqrt(2.0f);
    // With pivot 0 an axis reads 2 * (pixel - 150) / 300 - 1, so x 375 gives 0.5 and 600 gives 2.
    // Input y 480 is 600 from the bottom, so that step reads (2, 2) and is cut to the diagonal.
    // The knob moves 200 / 3 units times the direction, 33.3 at 0.5.
    const Step steps[] = {
        {eng::PointerKind::Down, {CENTRE, MIDDLE_ROW}, 0.0f, 0.0f, 0.0f, {0.0f, 0.0f}},
        {eng::PointerKind::Move, {375, MIDDLE_ROW}, 0.5f, 0.0f, 0.5f, {100.0f / 3.0f, 0.0f}},
        {eng::PointerKind::Move, {600, MIDDLE_ROW}, 1.0f, 0.0f, 1.0f, {200.0f / 3.0f, 0.0f}}, // 2 cut to 1
        {eng::PointerKind::Move,
         {600, 480},
         diagonal,
         diagonal,
         1.0f,
         {200.0f / 3.0f * diagonal, 200.0f / 3.0f * diagonal}},
        {eng::PointerKind::Move, {CENTRE, 930}, 0.0f, -1.0f, 1.0f, {0.0f, -200.0f / 3.0f}},
        {eng::PointerKind::Up, {CENTRE, 930}, 0.0f, 0.0f, 0.0f, {0.0f, 0.0f}},
    };
    int row = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(row++);
        // One pointer id for all steps makes them a single gesture. The moves to x 600 lie outside
        // the container, and the held stick still follows them.
        Pointer(s.kind, s.at, 3);
        Frames(1);
        EXPECT_NEAR(stick.direction.x, s.x, 1e-5f);
        EXPECT_NEAR(stick.direction.y, s.y, 1e-5f);
        EXPECT_NEAR(stick.direction.Magnitude(), s.magnitude, 1e-5f);
        EXPECT_NEAR(stick.GetDirection().x, s.x, 1e-5f) << "Continuous, the default, gives it as it is";
        EXPECT_NEAR(Knob().x, s.knob.x, 1e-3f);
        EXPECT_NEAR(Knob().y, s.knob.y, 1e-3f);
    }
    // Six steps give five notices, since the first leaves the direction at zero.
    EXPECT_EQ(moves, (std::vector<std::string>{"0.5000,0.0000", "1.0000,0.0000", "0.7071,0.7071", "0.0000,-1.0000",
                                               "0.0000,0.0000"}))
        << "one notice per change; the press at the pivot's place changed nothing";
}

TEST_F(TouchStickTest, SwitchingTheStickOffLetsGoAndWakesNothingTwice) {
    TouchStick& stick = Load(0.0f);
    Pointer(eng::PointerKind::Down, {RIGHT, MIDDLE_ROW}, 0);
    Frames(1);
    EXPECT_NE(W().FindFirst<Tavrin::Core::EventSystemManager>(), nullptr) << "its first frame woke the manager";
    ASSERT_NEAR(stick.direction.x, 1.0f, 1e-5f);
    // The pointer is still down here, so the reset has to come from the disabling itself and not
    // from a release.
    stick.SetEnabled(false);
    EXPECT_EQ(stick.direction, eng::Vector3::zero);
    EXPECT_EQ(Knob(), eng::Vector2::zero);
    stick.SetEnabled(true);
    // Enabling does not bring back the direction held before, even though no Up event was ever
    // sent.
    EXPECT_EQ(stick.direction, eng::Vector3::zero);
}

struct DiscreteCase {
    eng::Vector2 direction;
    eng::Vector2 read;
    friend void PrintTo(const DiscreteCase& c, std::ostream* os) {
        *os << "(" << c.direction.x << ", " << c.direction.y << ")";
    }
};

class TouchStickDiscrete : public TouchStickTest, public ::testing::WithParamInterface<DiscreteCase> {};

// Discrete mode keeps the angle and replaces the length: below 0.1 it becomes 0, from 0.1 up to
// but not including 0.75 it becomes 0.5, and from 0.75 on it becomes 1. So (-0.48, 0.64), of
// length 0.8, reads (-0.6, 0.8).
TEST_P(TouchStickDiscrete, SnapsToFullHalfOrNothing) {
    TouchStick& stick = Load(0.0f);
    // The stick gets settings of its own, so the mode changes without a database file. It must be
    // set before GetDirection(), which applies it.
    stick.general = std::make_shared<Tavrin::Core::DatabaseGeneral>();
    stick.general->touchstickMode = TouchStickMode::Discrete;
    // Setting the direction directly gives exact lengths at the thresholds, without the rounding
    // of a pixel position.
    stick.SetDirection(GetParam().direction);
    const eng::Vector2 read = stick.GetDirection();
    EXPECT_NEAR(read.x, GetParam().read.x, 1e-5f);
    EXPECT_NEAR(read.y, GetParam().read.y, 1e-5f);
}

// Lengths 0.05, 0.1, 0.5, 0.7499, 0.75 and 0.8.
INSTANTIATE_TEST_SUITE_P(
    Lengths, TouchStickDiscrete,
    ::testing::Values(DiscreteCase{{0.03f, 0.04f}, {0.0f, 0.0f}}, DiscreteCase{{0.0f, -0.1f}, {0.0f, -0.5f}},
                      DiscreteCase{{0.3f, 0.4f}, {0.3f, 0.4f}}, DiscreteCase{{0.7499f, 0.0f}, {0.5f, 0.0f}},
                      DiscreteCase{{0.0f, 0.75f}, {0.0f, 1.0f}}, DiscreteCase{{-0.48f, 0.64f}, {-0.6f, 0.8f}}),
    [](const ::testing::TestParamInfo<DiscreteCase>& p) {
        return test::ParamName(p.param.direction.x, p.param.direction.y);
    });

} // namespace
