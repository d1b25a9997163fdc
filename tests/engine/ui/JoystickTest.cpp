#include "engine/ui/Joystick.h"

#include "engine/input/WidgetInfo.h"
#include "engine/scene/ResourceLoader.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/UiTypes.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using eng::Joystick;
using eng::PointerKind;
using eng::Vector2;

class JoystickTest : public test::UiFixture {
protected:
    JoystickTest() : canvas(MakeCanvas("Canvas")) {}

    /// A stick over (100, 100) to (300, 300), centre (200, 200), with a knob child resting at its centre.
    Joystick& MakeStick(float radius = 0.0f) {
        auto& ui = MakeUi("Joystick", canvas.Object(), {100, 100, 200, 200});
        ui.Object().AddComponent<eng::Image>();
        Joystick& j = ui.Object().AddComponent<Joystick>();
        j.radius = radius;
        auto& knob = MakeUi("Knob", ui.Object(), {75, 75, 50, 50});
        knob.Object().AddComponent<eng::Image>();
        j.handle = &knob;
        return j;
    }
    Vector2 KnobCentre(const Joystick& j) const { return j.handle->ScreenRect().Center(); }

    eng::Canvas& canvas;
};

void ExpectAxes(const Joystick& j, float h, float v, const char* what) {
    EXPECT_NEAR(j.Horizontal(), h, 1e-5f) << what;
    EXPECT_NEAR(j.Vertical(), v, 1e-5f) << what;
}

TEST_F(JoystickTest, AxesFollowThePointersOffsetClampedToTheUnitCircle) {
    Joystick& j = MakeStick(); // radius: half the smaller side, 100 pixels
    struct Step {
        PointerKind kind;
        float x, y;
        float h, v;
    };
    const float diagonal = std::sqrt(0.5f);
    const std::vector<Step> steps = {
        {PointerKind::Down, 250, 200, 0.5f, 0.0f},         // the press itself deflects
        {PointerKind::Move, 200, 100, 0.0f, -1.0f},        // y grows upwards
        {PointerKind::Move, 150, 275, -0.5f, 0.75f},       //
        {PointerKind::Move, 500, 500, diagonal, diagonal}, // far outside: on the circle, pointing there
        {PointerKind::Up, 500, 500, 0.0f, 0.0f},
    };
    for (const Step& s : steps) {
        Pointer(s.kind, s.x, s.y);
        Frames(1);
        ExpectAxes(j, s.h, s.v, "step");
    }
    EXPECT_LE(j.Deflection().Magnitude(), 1.0f);

    // A cancelled pointer lets go as well.
    Pointer(PointerKind::Down, 300, 200, 3);
    Frames(1);
    ExpectAxes(j, 1.0f, 0.0f, "second press");
    Pointer(PointerKind::Cancel, 300, 200, 3);
    Frames(1);
    ExpectAxes(j, 0.0f, 0.0f, "cancel");
}

TEST_F(JoystickTest, OnlyThePressingPointerMovesItAndTheKnobTracksIt) {
    // Two pixels per canvas unit: the knob's offset must be converted back from pixels.
    canvas.referenceHeight = 540;
    Joystick& j = MakeStick(50); // 50 pixels of travel on a stick now 400 pixels wide
    const Vector2 centre{400, 400};
    EXPECT_NEAR(eng::Vector2::Distance(KnobCentre(j), centre), 0.0f, 1e-3f);

    Pointer(PointerKind::Down, 400, 400, 1);
    Pointer(PointerKind::Move, 425, 400, 1);
    Pointer(PointerKind::Down, 600, 600, 2); // a second finger on the stick changes nothing
    Pointer(PointerKind::Move, 300, 300, 2);
    Frames(1);
    ExpectAxes(j, 0.5f, 0.0f, "first finger");
    EXPECT_NEAR(eng::Vector2::Distance(KnobCentre(j), {425, 400}), 0.0f, 1e-3f);
    Pointer(PointerKind::Up, 300, 300, 2);
    Pointer(PointerKind::Move, 400, 300, 1); // beyond the travel: the knob stops at its edge
    Frames(1);
    ExpectAxes(j, 0.0f, -1.0f, "after the other finger left");
    EXPECT_NEAR(eng::Vector2::Distance(KnobCentre(j), {400, 350}), 0.0f, 1e-3f);

    // Switched off while held: back to rest at once.
    j.SetEnabled(false);
    ExpectAxes(j, 0.0f, 0.0f, "disabled");
    EXPECT_NEAR(eng::Vector2::Distance(KnobCentre(j), centre), 0.0f, 1e-3f);
}

TEST_F(JoystickTest, InputScriptStickLinesDeflectItThroughTheLocator) {
    Joystick& j = MakeStick(50);
    // What the input-script player does for {"stick":"Joystick","x":0.5,"y":-0.25}: find the widget, press its
    // centre, move to the deflected point, all as touches through Input.
    std::optional<eng::WidgetInfo> w = input.LocateWidget("Joystick");
    ASSERT_TRUE(w.has_value());
    EXPECT_EQ(w->stickRadius, 50.0f);
    input.QueueEvent(eng::InputEvent::Pointer(PointerKind::Down, eng::WidgetCentre(*w), 7));
    input.QueueEvent(eng::InputEvent::Pointer(PointerKind::Move, eng::StickPoint(*w, {0.5f, -0.25f}), 7));
    Frames(1);
    ExpectAxes(j, 0.5f, -0.25f, "held");
    input.QueueEvent(eng::InputEvent::Pointer(PointerKind::Up, eng::StickPoint(*w, {0.5f, -0.25f}), 7));
    Frames(1);
    ExpectAxes(j, 0.0f, 0.0f, "released");

    // Without a radius of its own the locator reports the one in use.
    j.radius = 0.0f;
    EXPECT_EQ(input.LocateWidget("Joystick")->stickRadius, 100.0f);
}

TEST_F(JoystickTest, IsPlacedByASceneFileWithItsKnob) {
    eng::RegisterUiTypes();
    const std::string text = R"({"objects": [
      {"id": "Hud", "components": [{"type": "UiRect"}, {"type": "Canvas"}], "children": [
        {"id": "Stick", "components": [
          {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [0, 0],
           "sizeDelta": [300, 300]},
          {"type": "Image"}, {"type": "Joystick", "radius": 60, "handle": {"ref": "Knob"}}],
         "children": [{"id": "Knob", "components": [{"type": "UiRect"}, {"type": "Image"}]}]}]}
    ]})";
    eng::ResourceLoader res;
    std::vector<eng::LoadError> errors;
    auto file = eng::SceneFile::Parse(text, "hud.json", res, errors);
    ASSERT_TRUE(file) << (errors.empty() ? std::string() : errors.front().ToString());
    file->Instantiate(W(), W().CreateScene("hud"));
    Joystick* j = W().FindObject("Stick")->GetComponent<Joystick>();
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->radius, 60.0f);
    EXPECT_EQ(j->handle.Get(), W().FindObject("Knob")->GetComponent<eng::UiRect>());
    Pointer(PointerKind::Down, 150, 180);
    Frames(1);
    ExpectAxes(*j, 0.0f, 0.5f, "pressed above the centre");
    EXPECT_NEAR(Vector2::Distance(KnobCentre(*j), {150, 180}), 0.0f, 1e-3f);
}

} // namespace
