/*
 * Drives the keyboard, mouse and pointer igniters and checks in which frames their triggers run.
 * Key and button events are queued on the input and take effect in the next stepped frame, while
 * pointer enter, exit and click handlers are called directly. Each trigger runs an action list
 * that writes its name and frame to a shared trace, which the tests then read back. The input
 * conditions are asked directly after each frame instead.
 */
#include "framework/core/EventSystemManager.h"
#include "framework/scripting/ConditionInputKey.h"
#include "framework/scripting/IgniterKeys.h"
#include "framework/scripting/IgniterPointer.h"
#include "framework/scripting/RegisterScriptingTypes.h"
#include "framework/scripting/Trigger.h"

#include "engine/core/ActivationHold.h"
#include "engine/input/Input.h"

#include "tests/framework/core/ActionTestSupport.h"
#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Tavrin::Core;

// Keeps the input, the trace and the action lists alive for a whole test, as the triggers built
// here go on using them.
class IgniterInputTest : public test::WorldFixture {
protected:
    IgniterInputTest() {
        Tavrin::RegisterScriptingTypes();
        input = std::make_unique<eng::Input>(W());
    }
    // Drops the input before the lists and the trace, while the world of the base fixture still
    // exists.
    ~IgniterInputTest() override { input.reset(); }

    /// A trigger with a recording list and an igniter of type I, stored disabled for all platforms.
    template <class I> I& Make(const std::string& name) {
        // The lists are held by pointer, so growing the vector doesn't move a list that a trigger
        // already refers to.
        lists.emplace_back(std::make_unique<test::ListBuilder>(W(), name + " list"));
        lists.back()->Record(trace, name);
        return MakeWith<I>(name, lists.back()->Actions());
    }
    template <class I> I& MakeWith(const std::string& name, Actions& actions) {
        eng::SceneObject& object = W().CreateObject(name);
        // Holds activation back until the igniter and the items are in place. A trigger that
        // started without an igniter for its platform would add a start igniter of its own.
        eng::ActivationHold hold(W());
        auto& trigger = object.AddComponent<Trigger>();
        auto& igniter = object.AddComponent<I>();
        // Stored disabled, so it is the trigger's start-up that turns it on.
        igniter.SetEnabled(false);
        igniter.Setup(trigger);
        trigger.igniters.Add(Trigger::ALL_PLATFORMS_KEY, eng::Ref<Igniter>(&igniter));
        trigger.items.emplace_back(actions);
        // The hold has to end before the object is activated, and from then on the trigger is
        // live.
        hold.Release();
        W().Activate(object);
        return igniter;
    }
    // Only queues the event; the igniters see it in the next stepped frame. A key stays down until
    // its release is queued.
    void Key(eng::Key key, bool down) {
        eng::InputEvent e;
        e.type = eng::InputEvent::Type::Key;
        e.key = key;
        e.pressed = down;
        input->QueueEvent(e);
    }
    void Button(int button, bool down) {
        eng::InputEvent e;
        e.type = eng::InputEvent::Type::Pointer;
        e.kind = down ? eng::PointerKind::Down : eng::PointerKind::Up;
        e.button = button;
        input->QueueEvent(e);
    }
    /// Frames in which the trigger named `name` ran, counted from the first frame stepped here.
    std::vector<std::uint64_t> FramesOf(const std::string& name) const {
        std::vector<std::uint64_t> out;
        for (const auto& l : trace.lines)
            if (l.name == name) out.push_back(l.frame);
        // A frame appears once for each run, so a trigger that ran twice in one frame would be
        // listed twice.
        return out;
    }

    std::unique_ptr<eng::Input> input;
    test::Trace trace;
    std::vector<std::unique_ptr<test::ListBuilder>> lists;
};

// All igniters share one timeline, so each one also shows that it ignores the others' input. Those
// left unchanged listen to Space or to button 0.
TEST_F(IgniterInputTest, KeyAndButtonIgnitersFireOnTheirEdgeOrWhileHeld) {
    auto& down = Make<IgniterKeyDown>("down");
    auto& up = Make<IgniterKeyUp>("up");
    auto& held = Make<IgniterWhileKeyDown>("held");
    auto& other = Make<IgniterKeyDown>("other key");
    other.keyCode = eng::KeyCode::E;
    auto& mouseDown = Make<IgniterMouseDown>("mouse down");
    auto& mouseHeld = Make<IgniterWhileMouseDown>("mouse held");
    auto& right = Make<IgniterMouseUp>("right up");
    right.mouseButton = IgniterMouseButton::Right;
    (void)down, (void)up, (void)held, (void)mouseDown, (void)mouseHeld;
    Frames(1); // frame 1
    // Queued after frame 1, so the press is first seen in frame 2.
    Key(eng::Key::Space, true);
    Button(0, true);
    Frames(3); // frames 2-4 held
    Key(eng::Key::Space, false);
    Button(0, false);
    // The right button goes down in the frame in which the left one comes up. The "right up"
    // igniter must ignore that left release in frame 5 and fire only on its own in frame 6.
    Button(1, true);
    Frames(1); // frame 5
    Button(1, false);
    Frames(2); // frame 6, 7

    EXPECT_EQ(FramesOf("down"), (std::vector<std::uint64_t>{2}));
    EXPECT_EQ(FramesOf("up"), (std::vector<std::uint64_t>{5}));
    // The release frame 5 no longer counts as held.
    EXPECT_EQ(FramesOf("held"), (std::vector<std::uint64_t>{2, 3, 4}));
    EXPECT_TRUE(FramesOf("other key").empty());
    EXPECT_EQ(FramesOf("mouse down"), (std::vector<std::uint64_t>{2}));
    EXPECT_EQ(FramesOf("mouse held"), (std::vector<std::uint64_t>{2, 3, 4}));
    EXPECT_EQ(FramesOf("right up"), (std::vector<std::uint64_t>{6}));
}

TEST_F(IgniterInputTest, WhileAKeyIsHeldRequestsToARunningListAreDropped) {
    test::ListBuilder list(W(), "slow list");
    list.Script(trace, "slow", 2);
    MakeWith<IgniterWhileKeyDown>("held", list.Actions());
    Frames(1);
    Key(eng::Key::Space, true);
    // Steps frames 2 to 7. The run started in frame 6 is still going at the end, so exactly two
    // starts are recorded.
    Frames(6);
    // A run started in frame 2 ends in frame 5's routine pass, after the updates: the requests of frames 3 to 5
    // are dropped and the next run starts in frame 6.
    EXPECT_EQ(FramesOf("slow"), (std::vector<std::uint64_t>{2, 6}));
}

TEST_F(IgniterInputTest, AKeyHoldFiresOnReleaseAfterTheHoldTime) {
    auto& hold = Make<IgniterKeyHold>("hold");
    Frames(1);
    Key(eng::Key::Space, true);
    Frames(10); // 1/6 s: too short
    Key(eng::Key::Space, false);
    Frames(1);
    EXPECT_TRUE(FramesOf("hold").empty());
    Key(eng::Key::Space, true);
    // At 60 frames a second this is about 0.67 s, longer than the hold time, yet nothing may run
    // until the release below.
    Frames(40);
    Key(eng::Key::Space, false);
    Frames(1);
    EXPECT_EQ(FramesOf("hold").size(), 1u);
    // Firing must also end the tracked press, or the next hold would start from old state.
    EXPECT_FALSE(hold.hold.isPressing);
}

// E goes down in frames 2, 4 and 6, but the pointer is over the object only for frame 4. The
// releases in between make each press a new edge.
TEST_F(IgniterInputTest, AHoverKeyFiresOnlyWhileThePointerIsOverTheObject) {
    auto& hover = Make<IgniterHoverPressKey>("hover");
    Frames(1);
    eng::ScenePointerData mouse;
    Key(eng::Key::E, true);
    Frames(1);
    Key(eng::Key::E, false);
    hover.OnScenePointerEnter(mouse);
    Frames(1);
    Key(eng::Key::E, true);
    Frames(1);
    Key(eng::Key::E, false);
    hover.OnScenePointerExit(mouse);
    Frames(1);
    Key(eng::Key::E, true);
    Frames(1);
    EXPECT_EQ(FramesOf("hover"), (std::vector<std::uint64_t>{4}));
}

TEST_F(IgniterInputTest, ClickIgnitersHearOnlyTheirButton) {
    auto& left = Make<IgniterMouseLeftClick>("left");
    auto& right = Make<IgniterMouseRightClick>("right");
    eng::ScenePointerData click;
    click.button = 1;
    // Both igniters get the same click, and only the one for button 1 may react. No frame is
    // stepped, so the trigger runs within the call.
    left.OnScenePointerClick(click);
    right.OnScenePointerClick(click);
    click.button = 0;
    left.OnScenePointerClick(click);
    EXPECT_EQ(trace.Names(), (std::vector<std::string>{"right", "left"}));
}

TEST_F(IgniterInputTest, UiEnterAndExitIgnitersHearUiElementsAndCollidersAndWakeTheEventSystem) {
    auto& enter = Make<IgniterOnMouseEnterUI>("enter");
    auto& exit = Make<IgniterOnMouseExitUI>("exit");
    Frames(1);
    // Nothing in the test creates the manager, so it must come from the igniters themselves.
    EXPECT_NE(W().FindFirst<EventSystemManager>(), nullptr) << "touched before the first frame";
    enter.OnPointerEnter(eng::PointerEventData{});
    exit.OnPointerExit(eng::PointerEventData{});
    // The same igniter answers a UI element and a collider, which is why "enter" appears twice in
    // the trace.
    enter.OnScenePointerEnter(eng::ScenePointerData{});
    EXPECT_EQ(trace.Names(), (std::vector<std::string>{"enter", "exit", "enter"}));
}

TEST_F(IgniterInputTest, InputConditionsReadTheStateOfThisFrame) {
    auto& key = W().CreateObject("conditions").AddComponent<ConditionInputKey>();
    auto& mouse = key.Object().AddComponent<ConditionInputMouse>();
    mouse.button = ConditionInputMouse::Button::RightButton;
    struct Row {
        ConditionInputState state;
        std::vector<bool> answers; // frames: down, held, up
    };
    using S = ConditionInputState;
    // Each row is a state and each column a frame. The press frame counts as both pressed and just
    // pressed, and the release frame only as just released.
    const Row rows[] = {{S::BeingPressed, {true, true, false}},
                        {S::JustPressed, {true, false, false}},
                        {S::JustReleased, {false, false, true}}};
    std::vector<std::vector<bool>> keyAnswers(3), mouseAnswers(3);
    Key(eng::Key::Space, true);
    Button(1, true);
    for (int frame = 0; frame < 3; ++frame) {
        // The release is queued before the third frame only, so the second frame is a plain held
        // one.
        if (frame == 2) {
            Key(eng::Key::Space, false);
            Button(1, false);
        }
        Frames(1);
        for (std::size_t r = 0; r < 3; ++r) {
            // All three states are asked within the same frame on the same components, so a check
            // must not use up the input it reads.
            key.state = mouse.state = rows[r].state;
            keyAnswers[r].push_back(key.Check(nullptr, {}));
            mouseAnswers[r].push_back(mouse.Check(nullptr, {}));
        }
    }
    for (std::size_t r = 0; r < 3; ++r) {
        EXPECT_EQ(keyAnswers[r], rows[r].answers) << "key, state " << r;
        EXPECT_EQ(mouseAnswers[r], rows[r].answers) << "mouse, state " << r;
    }
}

} // namespace
