/*
 * Hands single SDL events to a translator without shortcuts attached and checks what reaches the
 * input layer: keys, mouse buttons and positions, the wheel, touches and the wish to quit. Small
 * builders fill in just the event fields a test needs, and Send passes a list on and runs one
 * frame, after which the state of that frame is read. Several tests rely on state left by their
 * earlier steps, such as held buttons, the window scale and finger ids, so their order matters.
 */
#include "engine/platform/SdlEventTranslator.h"

#include "engine/input/Input.h"
#include "engine/platform/SdlKeys.h"
#include "tests/support/WorldFixture.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using eng::Key;
using eng::Vector2;

SDL_Event KeyEvent(SDL_Scancode scancode, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = scancode;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// A which of SDL_TOUCH_MOUSEID marks motion that SDL derived from a touch; the default 0 stands
// for an ordinary mouse.
SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

SDL_Event MouseButton(Uint8 button, bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// SDL gives finger positions as fractions of the window, from 0 to 1, not as pixels. A device of
// SDL_MOUSE_TOUCHID marks a touch that SDL derived from the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

class SdlEventTranslatorTest : public test::WorldFixture {
protected:
    SdlEventTranslatorTest() : input(W()), translator(input) {}

    void Send(const std::vector<SDL_Event>& events) {
        for (const SDL_Event& e : events)
            translator.Handle(e);
        Frames(1);
    }
    // Ended touches are returned too, which lets a test check the phase of a finger in the frame
    // it was lifted.
    std::optional<eng::Touch> TouchOf(int fingerId) const {
        for (int i = 0; i < input.TouchCount(); ++i)
            if (input.GetTouch(i).fingerId == fingerId) return input.GetTouch(i);
        return std::nullopt;
    }

    // input must stay declared before translator, which is constructed from it.
    eng::Input input;
    eng::SdlEventTranslator translator;
};

TEST(SdlKeysTest, KeysAreNamedByTheirPosition) {
    struct Case {
        SDL_Scancode scancode;
        std::optional<Key> key;
    };
    // The cases take both ends of the letter, digit and function key runs. Zero is tried on its
    // own because SDL places it after 9, not before 1. The keypad's 1 and F13 have no key and must
    // not fall into a neighbouring run.
    for (const Case& c : {Case{SDL_SCANCODE_A, Key::A}, Case{SDL_SCANCODE_Z, Key::Z}, Case{SDL_SCANCODE_1, Key::Digit1},
                          Case{SDL_SCANCODE_9, Key::Digit9}, Case{SDL_SCANCODE_0, Key::Digit0},
                          Case{SDL_SCANCODE_F1, Key::F1}, Case{SDL_SCANCODE_F12, Key::F12},
                          Case{SDL_SCANCODE_SPACE, Key::Space}, Case{SDL_SCANCODE_GRAVE, Key::BackQuote},
                          Case{SDL_SCANCODE_APOSTROPHE, Key::Quote}, Case{SDL_SCANCODE_RALT, Key::RightAlt},
                          Case{SDL_SCANCODE_EQUALS, Key::Equals}, Case{SDL_SCANCODE_KP_1, std::nullopt},
                          Case{SDL_SCANCODE_F13, std::nullopt}, Case{SDL_SCANCODE_UNKNOWN, std::nullopt}})
        EXPECT_EQ(eng::KeyFromScancode(c.scancode), c.key) << SDL_GetScancodeName(c.scancode);
}

TEST_F(SdlEventTranslatorTest, KeysGoToInputAndRepeatsAreDropped) {
    Send({KeyEvent(SDL_SCANCODE_W, true)});
    EXPECT_TRUE(input.GetKeyDown(Key::W));
    // A repeat after the release must not press the key again.
    Send({KeyEvent(SDL_SCANCODE_W, true, true), KeyEvent(SDL_SCANCODE_W, false), KeyEvent(SDL_SCANCODE_W, true, true)});
    // W was already held from the first Send. The repeat before the release changes nothing, and
    // the one after it is dropped, so the frame ends with the key up.
    EXPECT_TRUE(input.GetKeyUp(Key::W));
    EXPECT_FALSE(input.GetKey(Key::W));
    EXPECT_FALSE(translator.QuitRequested());
}

TEST_F(SdlEventTranslatorTest, MousePositionsAreDrawablePixels) {
    // A high-density display: the drawable has twice the window's units.
    translator.SetWindowSize({640, 360}, {1280, 720});
    Send({MouseMotion(100, 50), MouseButton(SDL_BUTTON_RIGHT, true, 100, 50)});
    // Window units are scaled by drawable / window, here 1280 / 640 = 2, so (100, 50) becomes
    // (200, 100).
    EXPECT_EQ(input.MousePosition().x, 200.0f);
    EXPECT_EQ(input.MousePosition().y, 100.0f);
    // SDL numbers the right button 3 and the input layer 1. Likewise X2 goes from 5 to 4 and the
    // left button from 1 to 0, as checked below.
    EXPECT_TRUE(input.GetMouseButtonDown(1));
    Send({MouseButton(SDL_BUTTON_LEFT, true, 10, 20), MouseButton(SDL_BUTTON_X2, true, 10, 20)});
    // The two presses of the latest Send are all that is listed; the right button's press belonged
    // to the frame before.
    ASSERT_EQ(input.PointerEvents().size(), 2u);
    EXPECT_EQ(input.PointerEvents()[0].button, 0);
    EXPECT_EQ(input.PointerEvents()[0].pointerId, eng::MOUSE_POINTER);
    EXPECT_EQ(input.PointerEvents()[0].position.y, 40.0f);
    EXPECT_TRUE(input.GetMouseButton(4));

    // What SDL makes up from touches is not the mouse.
    Send({MouseMotion(300, 300, SDL_TOUCH_MOUSEID), MouseButton(SDL_BUTTON_LEFT, false, 300, 300, SDL_TOUCH_MOUSEID)});
    EXPECT_TRUE(input.PointerEvents().empty());
    // The left button is still down from the earlier press, because the made-up release was
    // dropped.
    EXPECT_TRUE(input.GetMouseButton(0));
    // A minimised window's zero size is not taken.
    translator.SetWindowSize({0, 0}, {0, 0});
    Send({MouseMotion(1, 1)});
    // The factor 2 from the last valid size still applies, so 1 becomes 2.
    EXPECT_EQ(input.MousePosition().x, 2.0f);
}

TEST_F(SdlEventTranslatorTest, TheWheelIsTheScrollAxisWithoutShortcutsToo) {
    // Just preciseY is filled in, so the expected 1.5 has to come from there; the flipped
    // direction turns its sign.
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1.5f;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Send({wheel});
    EXPECT_EQ(input.GetAxis(eng::Input::MOUSE_SCROLL_WHEEL), -1.5f);
    wheel.wheel.which = SDL_TOUCH_MOUSEID;
    Send({wheel});
    EXPECT_EQ(input.GetAxis(eng::Input::MOUSE_SCROLL_WHEEL), 0.0f) << "a wheel made up from touches is none";
}

TEST_F(SdlEventTranslatorTest, FingersGetSmallIdsAndPixelPositions) {
    translator.SetWindowSize({640, 360}, {1280, 720});
    // The first id does not fit in 32 bits, so it cannot simply be passed on as an int. Fingers
    // get the lowest free number in order of arrival instead: 0 for this one and 1 for the finger
    // called 7. The positions become 0.5 * 1280 = 640 and 0.25 * 720 = 180.
    Send({Finger(SDL_FINGERDOWN, 9876543210, 0.5f, 0.25f), Finger(SDL_FINGERDOWN, 7, 0.1f, 0.9f)});
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(TouchOf(0)->position.x, 640.0f);
    EXPECT_EQ(TouchOf(0)->position.y, 180.0f);
    EXPECT_EQ(TouchOf(1)->position.x, 128.0f);
    EXPECT_EQ(TouchOf(1)->position.y, 648.0f);

    Send({Finger(SDL_FINGERUP, 9876543210, 0.5f, 0.25f), Finger(SDL_FINGERMOTION, 7, 0.2f, 0.9f)});
    EXPECT_EQ(TouchOf(0)->phase, eng::TouchPhase::Ended);
    EXPECT_EQ(TouchOf(1)->position.x, 256.0f);
    // The lifted finger still shows up as an ended touch in this frame, but no longer counts as
    // down.
    EXPECT_EQ(translator.FingersDown(), 1);

    // The freed id goes to the next finger; motion of a finger never seen down, and SDL's touches made up from
    // the mouse, are dropped.
    Send({Finger(SDL_FINGERDOWN, 123, 0.0f, 0.0f), Finger(SDL_FINGERMOTION, 555, 0.3f, 0.3f),
          Finger(SDL_FINGERDOWN, 1, 0.3f, 0.3f, SDL_MOUSE_TOUCHID)});
    EXPECT_EQ(TouchOf(0)->phase, eng::TouchPhase::Began);
    // Two touches remain: the new finger under id 0 and finger 7, which kept id 1 throughout.
    // Neither the unknown motion nor the touch made from the mouse added one.
    EXPECT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(translator.FingersDown(), 2);
}

TEST_F(SdlEventTranslatorTest, CloseButtonSystemQuitAndEscapeAskToQuit) {
    struct Case {
        const char* what;
        SDL_Event event;
        bool quits;
    };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    const Case cases[] = {
        {"close button", WindowEvent(SDL_WINDOWEVENT_CLOSE), true},
        {"system quit", quit, true},
        {"Escape", KeyEvent(SDL_SCANCODE_ESCAPE, true), true},
        {"Escape let go", KeyEvent(SDL_SCANCODE_ESCAPE, false), false},
        {"resize", WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), false},
        {"focus lost", WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), false},
    };
    for (const Case& c : cases) {
        // A fresh translator for each case keeps a quit request from one event from carrying over
        // into the next, which would hide a wrong answer in the cases that must not quit.
        eng::SdlEventTranslator t(input);
        t.Handle(c.event);
        EXPECT_EQ(t.QuitRequested(), c.quits) << c.what;
    }
}

} // namespace
