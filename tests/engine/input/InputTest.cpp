#include "engine/input/Input.h"

#include "engine/core/World.h"
#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using eng::InputEvent;
using eng::Key;
using eng::PointerKind;
using eng::TouchPhase;
using eng::Vector2;

class InputTest : public test::WorldFixture {
protected:
    InputTest() : input(W()) {}

    void KeyEvent(Key k, bool down) { input.QueueEvent(InputEvent::KeyChange(k, down)); }
    void Pointer(PointerKind kind, float x, float y, int id = eng::MOUSE_POINTER, int button = 0) {
        input.QueueEvent(InputEvent::Pointer(kind, {x, y}, id, button));
    }
    /// "held down up" flags of a key, e.g. "1 1 0".
    std::string KeyState(Key k) const {
        return std::to_string(input.GetKey(k)) + " " + std::to_string(input.GetKeyDown(k)) + " " +
               std::to_string(input.GetKeyUp(k));
    }
    std::string ButtonState(int b) const {
        return std::to_string(input.GetMouseButton(b)) + " " + std::to_string(input.GetMouseButtonDown(b)) + " " +
               std::to_string(input.GetMouseButtonUp(b));
    }

    eng::Input input;
};

/// Reads the input during updates, as game code does.
class Reader : public eng::Behavior {
public:
    void OnUpdate() override {
        auto* in = Object().GetWorld().GetService<eng::Input>();
        spaceDown.push_back(in && in->GetKeyDown(Key::Space));
    }
    std::vector<bool> spaceDown;
};

TEST_F(InputTest, RegistersAsTheWorldsService) {
    EXPECT_EQ(W().GetService<eng::Input>(), &input);
    {
        eng::World other;
        auto* in = new eng::Input(other);
        EXPECT_EQ(other.GetService<eng::Input>(), in);
        delete in;
        EXPECT_EQ(other.GetService<eng::Input>(), nullptr);
    }
}

TEST_F(InputTest, KeyEdgesLastOneFrameAndKeepTheirOrder) {
    // Per frame: the events queued before it, then "held down up" of Space after its Input phase.
    struct FrameCase {
        std::vector<bool> events; // true = down
        std::string expected;
    };
    const std::vector<std::vector<FrameCase>> scripts = {
        {{{true}, "1 1 0"}, {{}, "1 0 0"}, {{false}, "0 0 1"}, {{}, "0 0 0"}},
        // Pressed and released within one frame: both edges seen, not held after.
        {{{true, false}, "0 1 1"}, {{}, "0 0 0"}},
        // Released and pressed again within one frame while held.
        {{{true}, "1 1 0"}, {{false, true}, "1 1 1"}, {{}, "1 0 0"}, {{false}, "0 0 1"}},
        // A repeated press is no new edge; a release of a key not held is dropped.
        {{{true}, "1 1 0"}, {{true}, "1 0 0"}, {{false, false}, "0 0 1"}, {{false}, "0 0 0"}},
    };
    for (std::size_t s = 0; s < scripts.size(); ++s) {
        for (std::size_t f = 0; f < scripts[s].size(); ++f) {
            for (bool down : scripts[s][f].events)
                KeyEvent(Key::Space, down);
            Frames(1);
            EXPECT_EQ(KeyState(Key::Space), scripts[s][f].expected) << "script " << s << " frame " << f;
        }
        EXPECT_FALSE(input.GetKey(Key::Space));
    }
    EXPECT_EQ(KeyState(Key::A), "0 0 0");
    EXPECT_EQ(KeyState(Key::None), "0 0 0");
}

TEST_F(InputTest, EventsTakeEffectInTheNextInputPhaseAndSourcesFeedTheCurrentOne) {
    auto& reader = W().CreateObject("Reader").AddComponent<Reader>();
    int fed = 0;
    const int source = input.AddSource([&] {
        if (W().GetTime().frameCount == 3) {
            ++fed;
            KeyEvent(Key::Space, true);
            KeyEvent(Key::Space, false);
        }
    });
    Frames(1);
    KeyEvent(Key::Space, true); // between frames: applied at frame 2
    Frames(1);
    KeyEvent(Key::Space, false);
    EXPECT_TRUE(input.GetKey(Key::Space)) << "a queued event changes nothing before the next frame";
    Frames(3);
    EXPECT_EQ(fed, 1);
    input.RemoveSource(source);
    Frames(1);
    // Frame 1 runs the reader's first-frame hook, and updates from there on see each frame's own edges.
    EXPECT_EQ(reader.spaceDown, (std::vector<bool>{false, true, true, false, false, false}));
}

TEST_F(InputTest, MouseButtonsPositionAndPointerEvents) {
    Pointer(PointerKind::Move, 10, 20);
    Pointer(PointerKind::Down, 30, 40);
    Pointer(PointerKind::Down, 31, 41, eng::MOUSE_POINTER, 1);
    Frames(1);
    EXPECT_EQ(ButtonState(0), "1 1 0");
    EXPECT_EQ(ButtonState(1), "1 1 0");
    EXPECT_EQ(input.MousePosition().x, 31);
    EXPECT_EQ(input.MousePosition().y, 41);
    ASSERT_EQ(input.PointerEvents().size(), 3u);
    EXPECT_EQ(input.PointerEvents()[0].kind, PointerKind::Move);
    EXPECT_EQ(input.PointerEvents()[1].kind, PointerKind::Down);
    EXPECT_EQ(input.PointerEvents()[1].position.x, 30);
    EXPECT_EQ(input.PointerEvents()[2].button, 1);
    EXPECT_EQ(input.PointerEvents()[2].pointerId, eng::MOUSE_POINTER);

    Pointer(PointerKind::Down, 50, 50); // already held: dropped
    Pointer(PointerKind::Up, 60, 70);
    Pointer(PointerKind::Up, 60, 70);                        // not held any more: dropped
    Pointer(PointerKind::Down, 0, 0, eng::MOUSE_POINTER, 9); // no such button: dropped
    Frames(1);
    EXPECT_EQ(ButtonState(0), "0 0 1");
    EXPECT_EQ(ButtonState(1), "1 0 0");
    ASSERT_EQ(input.PointerEvents().size(), 1u);
    EXPECT_EQ(input.PointerEvents()[0].kind, PointerKind::Up);
    EXPECT_EQ(input.MousePosition().x, 60);

    Frames(1);
    EXPECT_TRUE(input.PointerEvents().empty());
    EXPECT_EQ(ButtonState(0), "0 0 0");
    EXPECT_EQ(ButtonState(-1), "0 0 0");
    EXPECT_EQ(ButtonState(eng::Input::MOUSE_BUTTON_COUNT), "0 0 0");
}

TEST_F(InputTest, MouseAxesAreThisFramesMovementWithYUp) {
    Pointer(PointerKind::Move, 100, 100); // the first position seen: no movement
    Frames(1);
    EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(input.GetAxis("Mouse Y"), 0.0f);

    Pointer(PointerKind::Move, 110, 95);
    Pointer(PointerKind::Down, 130, 90);   // a press where the pointer now is moves it too
    Pointer(PointerKind::Down, 500, 500);  // dropped (already held): no movement
    Pointer(PointerKind::Move, 40, 40, 0); // a touch is not the mouse
    Frames(1);
    EXPECT_EQ(input.GetAxis(eng::Input::MOUSE_X), 30.0f);
    EXPECT_EQ(input.GetAxis(eng::Input::MOUSE_Y), 10.0f) << "up the screen is positive";
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f) << "the mouse does not move the keyboard's axes";

    Frames(1);
    EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f) << "movement lasts one frame";
    Pointer(PointerKind::Up, 120, 100);
    Frames(1);
    EXPECT_EQ(input.GetAxis("Mouse X"), -10.0f);
    EXPECT_EQ(input.GetAxis("Mouse Y"), -10.0f);
}

TEST_F(InputTest, TheScrollWheelAxisIsThisFramesNotches) {
    input.QueueEvent(InputEvent::Wheel(1.0f));
    input.QueueEvent(InputEvent::Wheel(0.5f));
    Frames(1);
    EXPECT_EQ(input.GetAxis(eng::Input::MOUSE_SCROLL_WHEEL), 1.5f);
    EXPECT_EQ(input.GetAxisRaw("Mouse ScrollWheel"), 1.5f);
    EXPECT_EQ(input.GetAxis("Mouse Y"), 0.0f) << "the wheel moves no pointer";
    EXPECT_TRUE(input.PointerEvents().empty());

    input.QueueEvent(InputEvent::Wheel(std::numeric_limits<float>::quiet_NaN()));
    input.QueueEvent(InputEvent::Wheel(-2.0f));
    Frames(1);
    EXPECT_EQ(input.GetAxis("Mouse ScrollWheel"), -2.0f) << "a turn that is no number is dropped";
    Frames(1);
    EXPECT_EQ(input.GetAxis("Mouse ScrollWheel"), 0.0f) << "a turn lasts one frame";

    EXPECT_EQ(input.GetCursorLockMode(), eng::CursorLockMode::None);
    input.SetCursorLockMode(eng::CursorLockMode::Locked);
    EXPECT_EQ(input.GetCursorLockMode(), eng::CursorLockMode::Locked);
}

TEST_F(InputTest, StoredKeyCodesReadTheKeyOrTheMouseButton) {
    // Per frame: the events queued before it, then "held down up" through the codes of Space and of the right
    // mouse button, each next to what the key and the button themselves read.
    struct FrameCase {
        std::vector<InputEvent> events;
        std::string space;
        std::string right;
    };
    const InputEvent spaceDown = InputEvent::KeyChange(Key::Space, true);
    const InputEvent spaceUp = InputEvent::KeyChange(Key::Space, false);
    const InputEvent rightDown = InputEvent::Pointer(PointerKind::Down, {5, 5}, eng::MOUSE_POINTER, 1);
    const InputEvent rightUp = InputEvent::Pointer(PointerKind::Up, {5, 5}, eng::MOUSE_POINTER, 1);
    const std::vector<FrameCase> frames = {
        {{spaceDown}, "1 1 0", "0 0 0"},          {{rightDown}, "1 0 0", "1 1 0"},
        {{spaceUp, rightUp}, "0 0 1", "0 0 1"},   {{}, "0 0 0", "0 0 0"},
        {{rightDown, rightUp}, "0 0 0", "0 1 1"}, {{spaceDown, spaceUp}, "0 1 1", "0 0 0"},
    };
    auto codeState = [this](eng::KeyCode c) {
        return std::to_string(input.GetKey(c)) + " " + std::to_string(input.GetKeyDown(c)) + " " +
               std::to_string(input.GetKeyUp(c));
    };
    for (std::size_t f = 0; f < frames.size(); ++f) {
        for (const InputEvent& e : frames[f].events)
            input.QueueEvent(e);
        Frames(1);
        EXPECT_EQ(codeState(eng::KeyCode::Space), frames[f].space) << "frame " << f;
        EXPECT_EQ(KeyState(Key::Space), frames[f].space) << "frame " << f;
        EXPECT_EQ(codeState(eng::KeyCode::MouseRight), frames[f].right) << "frame " << f;
        EXPECT_EQ(ButtonState(1), frames[f].right) << "frame " << f;
        EXPECT_EQ(codeState(eng::KeyCode::MouseLeft), "0 0 0") << "frame " << f;
    }
    KeyEvent(Key::A, true);
    Frames(1);
    EXPECT_EQ(codeState(eng::KeyCode::None), "0 0 0");
    EXPECT_EQ(codeState(static_cast<eng::KeyCode>(33)), "0 0 0") << "a number that is no code";
    EXPECT_EQ(codeState(eng::KeyCode::A), "1 1 0");
}

TEST_F(InputTest, KeyboardAxesMoveTowardsTheKeysHeldInRealTime) {
    // Per frame: its real seconds, keys pressed and released before it, then Horizontal and Vertical smoothed
    // and raw. Sensitivity and gravity are 3 units a second, so 0.1 s moves an axis by 0.3.
    struct FrameCase {
        float dt;
        std::vector<Key> press, release;
        float horizontal, vertical;
        float rawHorizontal, rawVertical;
    };
    const std::vector<FrameCase> frames = {
        {0.1f, {Key::D, Key::Up}, {}, 0.3f, 0.3f, 1, 1},
        {0.1f, {Key::S}, {}, 0.6f, 0.0f, 1, 0},            // opposite keys cancel: the axis falls back
        {0.1f, {}, {Key::Up}, 0.9f, -0.3f, 1, -1},         // S alone from rest
        {0.1f, {}, {}, 1.0f, -0.6f, 1, -1},                // full deflection, and no further
        {0.05f, {}, {Key::D}, 0.85f, -0.75f, 0, -1},       // the frame's real seconds count
        {0.1f, {Key::Left}, {}, -0.3f, -1.0f, -1, -1},     // turning round snaps through 0
        {0.1f, {Key::A}, {Key::S}, -0.6f, -0.7f, -1, 0},   // the second key of a direction adds nothing
        {0.1f, {Key::W}, {Key::Left}, -0.9f, 0.3f, -1, 1}, // A still holds the left
        {0.1f, {}, {Key::A, Key::W}, -0.6f, 0.0f, 0, 0},
        {0.3f, {}, {}, 0.0f, 0.0f, 0, 0}, // back to rest exactly, never past it
    };
    for (std::size_t f = 0; f < frames.size(); ++f) {
        for (Key k : frames[f].press)
            KeyEvent(k, true);
        for (Key k : frames[f].release)
            KeyEvent(k, false);
        Frames(1, frames[f].dt);
        EXPECT_NEAR(input.GetAxis(eng::Input::HORIZONTAL), frames[f].horizontal, 1e-5f) << "frame " << f;
        EXPECT_NEAR(input.GetAxis(eng::Input::VERTICAL), frames[f].vertical, 1e-5f) << "frame " << f;
        EXPECT_EQ(input.GetAxisRaw("Horizontal"), frames[f].rawHorizontal) << "frame " << f;
        EXPECT_EQ(input.GetAxisRaw("Vertical"), frames[f].rawVertical) << "frame " << f;
    }
    EXPECT_EQ(input.GetAxis(eng::Input::HORIZONTAL), 0.0f);

    // Slow motion and pause change game time only: the keys answer as fast.
    W().SetTimeScale(0.0f);
    KeyEvent(Key::Right, true);
    Frames(1, 0.1f);
    EXPECT_NEAR(input.GetAxis("Horizontal"), 0.3f, 1e-5f);
    EXPECT_EQ(input.GetAxisRaw("Jump"), 0.0f);
    EXPECT_EQ(input.GetAxis("horizontal"), 0.0f) << "names are exact";
}

TEST_F(InputTest, TheMouseIsPresentOnceItReportsAPosition) {
    Pointer(PointerKind::Down, 10, 10, 0);
    Frames(1);
    EXPECT_FALSE(input.MousePresent()) << "a touch is not the mouse";
    Pointer(PointerKind::Move, 7, 8);
    Frames(1);
    EXPECT_TRUE(input.MousePresent());
    EXPECT_EQ(input.MousePosition().y, 8);
}

TEST_F(InputTest, TouchesLiveFromBeganToEnded) {
    Pointer(PointerKind::Down, 100, 100, 0);
    Frames(1);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);

    Pointer(PointerKind::Down, 300, 300, 7);
    Frames(1);
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(1).fingerId, 7);

    Pointer(PointerKind::Move, 110, 95, 0);
    Pointer(PointerKind::Move, 120, 90, 0);
    Frames(1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).position.x, 120);
    EXPECT_EQ(input.GetTouch(0).deltaPosition.x, 20) << "the delta spans the whole frame";
    EXPECT_EQ(input.GetTouch(0).deltaPosition.y, -10);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Stationary);
    EXPECT_EQ(input.GetTouch(1).deltaPosition.x, 0);

    Pointer(PointerKind::Up, 125, 90, 0);
    Pointer(PointerKind::Cancel, 300, 300, 7);
    Frames(1);
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(0).deltaPosition.x, 5);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Canceled);
    Frames(1);
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_EQ(ButtonState(0), "0 0 0") << "touches are not the mouse";
}

TEST_F(InputTest, ATapWithinOneFrameIsSeenWholeAndStrayTouchEventsAreDropped) {
    Pointer(PointerKind::Move, 5, 5, 3); // finger 3 is not down
    Pointer(PointerKind::Down, 10, 10, 1);
    Pointer(PointerKind::Up, 10, 10, 1);
    Pointer(PointerKind::Down, 20, 20, 1); // the same finger again, still within the frame
    Pointer(PointerKind::Up, 20, 20, 2);   // finger 2 is not down
    Frames(1);
    ASSERT_EQ(input.PointerEvents().size(), 3u);
    EXPECT_EQ(input.PointerEvents()[0].kind, PointerKind::Down);
    EXPECT_EQ(input.PointerEvents()[1].kind, PointerKind::Up);
    EXPECT_EQ(input.PointerEvents()[2].kind, PointerKind::Down);
    EXPECT_EQ(input.PointerEvents()[2].pointerId, 1);
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(1).position.x, 20);
    Frames(1);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
}

struct ManyTouchesCase {
    const char* name;
    int fingers; ///< distinct fingers, each put down (and moved) in the frame
    int presses; ///< down-and-up pairs of one finger in the frame
};

void PrintTo(const ManyTouchesCase& c, std::ostream* os) {
    *os << c.name;
}

class ManyTouchesTest : public InputTest, public ::testing::WithParamInterface<ManyTouchesCase> {};

// The work of a frame's touch events grows with their number, not with its square: 20,000 of them took
// seconds while each looked through every touch of the frame.
TEST_P(ManyTouchesTest, WorkIsLinearInTheEvents) {
    const ManyTouchesCase& c = GetParam();
    for (int i = 0; i < c.fingers; ++i)
        Pointer(PointerKind::Down, 1, 1, i);
    for (int i = 0; i < c.fingers; ++i)
        Pointer(PointerKind::Move, 2, 3, i);
    for (int i = 0; i < c.presses; ++i) {
        Pointer(PointerKind::Down, 5, 5, c.fingers);
        Pointer(PointerKind::Up, 5, 5, c.fingers);
    }
    const std::uint64_t events = 2u * static_cast<std::uint64_t>(c.fingers + c.presses);
    Frames(1);
    EXPECT_LE(input.TouchRecordsExamined(), 2 * events);
    ASSERT_EQ(input.TouchCount(), c.fingers + c.presses);
    EXPECT_EQ(input.PointerEvents().size(), events);
    if (c.fingers > 0) {
        EXPECT_EQ(input.GetTouch(c.fingers - 1).phase, TouchPhase::Began);
        EXPECT_EQ(input.GetTouch(c.fingers - 1).position.y, 3);
    }
    if (c.presses > 0) {
        EXPECT_EQ(input.GetTouch(input.TouchCount() - 1).phase, TouchPhase::Ended);
    }

    // The next frame keeps the fingers that are still down and finds them as cheaply.
    const std::uint64_t before = input.TouchRecordsExamined();
    for (int i = 0; i < c.fingers; ++i)
        Pointer(PointerKind::Up, 2, 3, i);
    Frames(1);
    EXPECT_LE(input.TouchRecordsExamined() - before, 2u * static_cast<std::uint64_t>(c.fingers));
    EXPECT_EQ(input.TouchCount(), c.fingers);
    Frames(1);
    EXPECT_EQ(input.TouchCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Counts, ManyTouchesTest,
                         ::testing::Values(ManyTouchesCase{"fingers", 20000, 0}, ManyTouchesCase{"presses", 0, 20000},
                                           ManyTouchesCase{"both", 10000, 10000}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(InputTest, WidgetLocatorIsOptional) {
    EXPECT_FALSE(input.LocateWidget("ShootButton").has_value());
    input.SetWidgetLocator([](std::string_view name) -> std::optional<eng::WidgetInfo> {
        if (name != "ShootButton") return std::nullopt;
        eng::WidgetInfo w;
        w.screenRect = eng::Rect(10, 20, 30, 40);
        return w;
    });
    ASSERT_TRUE(input.LocateWidget("ShootButton").has_value());
    EXPECT_EQ(input.LocateWidget("ShootButton")->screenRect.width, 30);
    EXPECT_FALSE(input.LocateWidget("Other").has_value());
}

} // namespace
