/*
 * Checks the two halves of scripted input: Parse turns JSON lines into a list of actions or one
 * error naming file and line, and the player feeds those actions to Input in their frames. The
 * fixture's Play parses a text and hands the script to a player, Frames then steps the world, and
 * Events shows what reached Input in the current frame. Gestures on UI objects go through a widget
 * locator, which here serves three made-up widgets with round coordinates, so the expected pointer
 * positions can be worked out by hand.
 */
#include "app/InputScript.h"

#include "engine/core/NumberText.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using app::InputScript;
using app::ScriptAction;
using eng::PointerKind;

TEST(InputScript, ParsesEveryKindOfLine) {
    // The text mixes a CRLF ending, an empty line, a line of spaces and a last line without a
    // newline. None of these may yield an action or an error, so nine lines give seven actions.
    const std::string text = "{\"frame\":1,\"pointer\":\"down\",\"x\":640,\"y\":360}\r\n"
                             "\n"
                             "   \n"
                             "{\"frame\":1,\"pointer\":\"move\",\"x\":1.5,\"y\":2,\"id\":3}\n"
                             "{\"frame\":2,\"key\":\"LeftShift\",\"state\":\"up\"}\n"
                             "{\"frame\":2,\"press\":\"ShootButton\"}\n"
                             "{\"frame\":5,\"slider\":\"ZoomSlider\",\"value\":30}\n"
                             "{\"frame\":5,\"stick\":\"Joystick\",\"x\":1,\"y\":-0.5}\n"
                             "{\"frame\":65,\"stick\":\"Joystick\",\"release\":true}"; // no final newline
    std::string error;
    auto script = InputScript::Parse(text, "s.jsonl", error);
    ASSERT_TRUE(script) << error;
    const auto& a = script->actions;
    ASSERT_EQ(a.size(), 7u);
    EXPECT_EQ(a[0].type, ScriptAction::Type::Pointer);
    EXPECT_EQ(a[0].pointer, PointerKind::Down);
    // A pointer line without an id stands for the mouse; one with an id, like the next, is a
    // finger.
    EXPECT_EQ(a[0].pointerId, eng::MOUSE_POINTER);
    EXPECT_EQ(a[0].position.x, 640);
    EXPECT_EQ(a[1].line, 4) << "blank lines count for line numbers";
    EXPECT_EQ(a[1].pointerId, 3);
    // 1.5 and -0.5 have exact float values, so plain equality is enough here.
    EXPECT_EQ(a[1].position.x, 1.5f);
    EXPECT_EQ(a[2].type, ScriptAction::Type::Key);
    EXPECT_EQ(a[2].key, eng::Key::LeftShift);
    EXPECT_FALSE(a[2].down);
    EXPECT_EQ(a[3].type, ScriptAction::Type::Press);
    EXPECT_EQ(a[3].widget, "ShootButton");
    EXPECT_EQ(a[4].type, ScriptAction::Type::Slider);
    EXPECT_EQ(a[4].value, 30);
    EXPECT_EQ(a[5].type, ScriptAction::Type::Stick);
    EXPECT_EQ(a[5].position.y, -0.5f);
    // Letting go is an action type of its own, so a release cannot be mistaken for a stick pushed
    // to (0, 0), which is still held.
    EXPECT_EQ(a[6].type, ScriptAction::Type::StickRelease);
    EXPECT_EQ(a[6].frame, 65u);
}

TEST(InputScript, EveryKeyAScenesCodeNamesIsScriptedByThatName) {
    // A scene's "keyCode": "E" and a script's {"key":"E"} must be one key, or a scripted run cannot fire what the
    // scene waits for. The mouse buttons' codes are scripted as pointer lines instead.
    for (const auto& [name, number] : eng::EnumOf<eng::KeyCode>().values) {
        // Codes without a matching key give nullopt and are skipped. The loop walks the enum's own
        // name table, so a newly added key code is covered without touching this test.
        const std::optional<eng::Key> key = eng::KeyOfCode(static_cast<eng::KeyCode>(number));
        if (!key) continue;
        std::string error;
        std::string line = "{\"frame\":1,\"key\":\"";
        line += name;
        line += "\",\"state\":\"down\"}";
        const auto script = InputScript::Parse(line, "s.jsonl", error);
        ASSERT_TRUE(script) << name << ": " << error;
        // Comparing with the key from KeyOfCode catches a name that parses but leads to a
        // different key.
        EXPECT_EQ(script->actions.at(0).key, *key) << name;
    }
}

TEST(InputScript, MalformedLinesNameTheFileAndLine) {
    const std::string good = "{\"frame\":3,\"key\":\"A\",\"state\":\"down\"}\n";
    // One bad line and the message it must give, without the file and line prefix that the loop
    // adds.
    struct Case {
        std::string line;
        std::string error; // after "s.jsonl:2: "
    };
    // The texts are compared in full, so rewording a parser message means changing it here. The
    // first case has 11 characters, so the input ends at column 12. The second holds a NUL: 23
    // characters of JSON, the NUL and 7 of garbage make the explicit length 31, without which the
    // string would stop at the NUL. The NUL then sits at byte offset 23, counted from 0, or column
    // 24, counted from 1. 1e300 is a valid double but too large for a float coordinate.
    const Case cases[] = {
        {"{\"frame\":3,", "not JSON: parse error at column 12: syntax error while parsing object key - unexpected end "
                          "of input; expected string literal"},
        {std::string("{\"frame\":3,\"press\":\"B\"}\0garbage", 31),
         "not JSON: unexpected bytes after the JSON value at column 24 (byte offset 23)"},
        {"[1]", "expected a JSON object"},
        {"{\"key\":\"A\",\"state\":\"down\"}", "missing \"frame\""},
        {"{\"frame\":0,\"press\":\"B\"}", "\"frame\" must be a whole number from 1"},
        {"{\"frame\":4.5,\"press\":\"B\"}", "\"frame\" must be a whole number from 1"},
        {"{\"frame\":2,\"press\":\"B\"}", "frame 2 comes after frame 3 (line 1); frames must not decrease"},
        {"{\"frame\":3}", "expected exactly one of \"pointer\", \"key\", \"press\", \"slider\" or \"stick\""},
        {"{\"frame\":3,\"press\":\"B\",\"key\":\"A\"}",
         "expected exactly one of \"pointer\", \"key\", \"press\", \"slider\" or \"stick\""},
        {"{\"frame\":3,\"pointer\":\"click\",\"x\":1,\"y\":2}", "\"pointer\" must be \"down\", \"up\" or \"move\""},
        {"{\"frame\":3,\"pointer\":\"up\",\"x\":1}", "missing \"y\""},
        {"{\"frame\":3,\"pointer\":\"up\",\"x\":\"1\",\"y\":2}", "\"x\" must be a number"},
        {"{\"frame\":3,\"pointer\":\"up\",\"x\":1e300,\"y\":2}", "\"x\" is out of range"},
        {"{\"frame\":3,\"pointer\":\"up\",\"x\":1,\"y\":2,\"id\":-1}", "\"id\" must be a finger id from 0 to 999"},
        {"{\"frame\":3,\"pointer\":\"up\",\"x\":1,\"y\":2,\"button\":1}", "unknown member \"button\""},
        {"{\"frame\":3,\"key\":\"space\",\"state\":\"down\"}", "unknown key \"space\""},
        {"{\"frame\":3,\"key\":\"A\",\"state\":\"pressed\"}", "\"state\" must be \"down\" or \"up\""},
        {"{\"frame\":3,\"key\":\"A\"}", "missing \"state\""},
        {"{\"frame\":3,\"press\":\"\"}", "\"press\" must be the name of a UI object"},
        {"{\"frame\":3,\"press\":7}", "\"press\" must be the name of a UI object"},
        {"{\"frame\":3,\"slider\":\"Zoom\"}", "missing \"value\""},
        {"{\"frame\":3,\"stick\":\"J\",\"x\":1}", "missing \"y\""},
        {"{\"frame\":3,\"stick\":\"J\",\"x\":1.5,\"y\":0}", "a stick's \"x\" and \"y\" lie in [-1, 1]"},
        {"{\"frame\":3,\"stick\":\"J\",\"release\":false}", "\"release\" must be true"},
        {"{\"frame\":3,\"stick\":\"J\",\"release\":true,\"x\":0}", "unknown member \"x\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(good + c.line + "\n" + good, "s.jsonl", error)) << c.line;
        EXPECT_EQ(error, "s.jsonl:2: " + c.error);
    }
    // A file that cannot be read has no line to blame, so the message carries the path alone.
    std::string error;
    EXPECT_FALSE(InputScript::Load("/nonexistent/script.jsonl", error));
    EXPECT_EQ(error, "/nonexistent/script.jsonl: cannot read");
}

/// A World with Input and a player over a script; the screen has a button, a slider and a stick.
class InputScriptPlayerTest : public test::WorldFixture {
protected:
    InputScriptPlayerTest() : input(W()) {
        // Takes the place of a real UI: the player asks for a widget by name and gets its
        // rectangle in screen pixels and, for the slider, its range and value.
        input.SetWidgetLocator([](std::string_view name) -> std::optional<eng::WidgetInfo> {
            eng::WidgetInfo w;
            if (name == "ShootButton") {
                w.screenRect = eng::Rect(1000, 500, 100, 100); // centre (1050, 550)
            } else if (name == "ZoomSlider") {
                w.screenRect = eng::Rect(100, 50, 200, 20); // track from x 100 to 300 on y 60
                w.minValue = 0;
                w.maxValue = 100;
                // Half of 0 to 100 puts the handle at x 200, the middle of the track, and that is
                // where a drag has to begin.
                w.value = 50;
            } else if (name == "Joystick") {
                w.screenRect = eng::Rect(100, 500, 200, 200); // centre (200, 600), radius 100
            } else {
                // The player answers an unknown name with a logged error and goes on with the next
                // action.
                return std::nullopt;
            }
            return w;
        });
    }
    // Must return void, because ASSERT_TRUE leaves the function with a plain return. That ends
    // Play but not the calling test, and player then stays empty. Call it before Frames, since
    // frame 1 of the script is the first frame stepped afterwards.
    void Play(const std::string& text) {
        std::string error;
        auto script = InputScript::Parse(text, "test", error);
        ASSERT_TRUE(script) << error;
        player.emplace(W(), input, std::move(*script));
    }
    /// This frame's pointer events as "kind id x,y" lines.
    std::vector<std::string> Events() const {
        // Indexed by the numeric value of PointerKind, so the names must keep the enum's order.
        static const char* KINDS[] = {"down", "up", "move", "cancel"};
        std::vector<std::string> out;
        for (const auto& e : input.PointerEvents())
            out.push_back(std::string(KINDS[static_cast<int>(e.kind)]) + " " + std::to_string(e.pointerId) + " " +
                          eng::FormatFloat(e.position.x) + "," + eng::FormatFloat(e.position.y));
        return out;
    }

    // Declared before player, so it is built first and destroyed last, and the player never
    // outlives the Input it was given.
    eng::Input input;
    std::optional<app::InputScriptPlayer> player;
};

using Lines = std::vector<std::string>;

TEST_F(InputScriptPlayerTest, LinesApplyInTheirFrameBeforeUpdatesRead) {
    Play("{\"frame\":2,\"key\":\"Space\",\"state\":\"down\"}\n"
         "{\"frame\":2,\"key\":\"Space\",\"state\":\"up\"}\n"
         "{\"frame\":2,\"pointer\":\"down\",\"x\":640,\"y\":360}\n"
         "{\"frame\":4,\"pointer\":\"up\",\"x\":10,\"y\":20}\n");
    Frames(1);
    // One frame in, the lines for frame 2 must not have taken effect yet.
    EXPECT_FALSE(input.GetKeyDown(eng::Key::Space));
    Frames(1);
    // Down and up fall in the same frame, and both edges must still be seen, or a quick tap would
    // be lost.
    EXPECT_TRUE(input.GetKeyDown(eng::Key::Space));
    EXPECT_TRUE(input.GetKeyUp(eng::Key::Space));
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.MousePosition().x, 640);
    Frames(1);
    // Frame 3 has no lines: the button stays held from frame 2, and the script is not finished
    // while the line for frame 4 waits.
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_FALSE(player->Finished());
    Frames(1);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_TRUE(player->Finished());
}

TEST_F(InputScriptPlayerTest, GesturesOnUiObjectsAreTouches) {
    // The stick is held over three frames while other widgets are used, which shows that a held
    // stick keeps its finger and that other gestures get a different one.
    Play("{\"frame\":1,\"stick\":\"Joystick\",\"x\":1,\"y\":0}\n"
         "{\"frame\":1,\"press\":\"ShootButton\"}\n"
         "{\"frame\":2,\"slider\":\"ZoomSlider\",\"value\":25}\n"
         "{\"frame\":3,\"stick\":\"Joystick\",\"x\":0,\"y\":1}\n"
         "{\"frame\":4,\"stick\":\"Joystick\",\"release\":true}\n"
         "{\"frame\":4,\"press\":\"ShootButton\"}\n");
    Frames(1);
    // A stick goes down at its centre and moves by direction times radius: 200 + 1 * 100 = 300.
    // Generated fingers count from 1000, above the 0 to 999 a script may name, so the two cannot
    // collide.
    EXPECT_EQ(Events(), (Lines{"down 1000 200,600", "move 1000 300,600", "down 1001 1050,550", "up 1001 1050,550"}));
    Frames(1);
    // The drag starts at the current value 50, x 200, and ends at value 25: 100 + 25 / 100 * 200 =
    // 150. Finger 1001 is used again, as the press gave it back in frame 1.
    EXPECT_EQ(Events(), (Lines{"down 1001 200,60", "move 1001 150,60", "up 1001 150,60"}));
    // The slider's finger still counts in the frame it lifts, next to the one on the stick.
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).phase, eng::TouchPhase::Stationary) << "the stick is still held";
    Frames(1);
    // Stick y points up but screen y grows downwards, so y 1 gives 600 - 100 = 500. There is no
    // new down, because the finger is already on the stick.
    EXPECT_EQ(Events(), (Lines{"move 1000 200,500"}));
    Frames(1);
    // The release lifts the finger where it last was and frees 1000 at once, so the press in the
    // same frame gets it.
    EXPECT_EQ(Events(), (Lines{"up 1000 200,500", "down 1000 1050,550", "up 1000 1050,550"}));
    // Touches made by gestures must not show up as the left mouse button.
    EXPECT_FALSE(input.GetMouseButton(0));
}

TEST_F(InputScriptPlayerTest, UnknownUiObjectsAreLoggedAndSkipped) {
    // Set up before the frames run, because names are looked up when an action plays, not when the
    // script is parsed.
    eng::LogCapture log(W().GetLog());
    Play("{\"frame\":1,\"press\":\"Nope\"}\n"
         "{\"frame\":1,\"stick\":\"Gone\",\"x\":0,\"y\":0}\n"
         "{\"frame\":1,\"stick\":\"Joystick\",\"release\":true}\n"
         "{\"frame\":1,\"press\":\"ShootButton\"}\n");
    Frames(1);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "input: no UI object named 'Nope'"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "input: no UI object named 'Gone'"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "input: stick 'Joystick' is not held"));
    // The press still works and gets finger 1000, so the three skipped lines used up no finger.
    EXPECT_EQ(Events(), (Lines{"down 1000 1050,550", "up 1000 1050,550"}));
}

} // namespace
