/*
 * Feeds made-up SDL events to an event translator that has the desktop shortcuts attached, and
 * checks that keys, the right mouse button and the wheel work the on-screen controls as fingers
 * would. Results are read at the far end: clicks counted on the button, the slider's value and the
 * position of the stick's touch. Each Send hands over its whole list and then runs one frame, so
 * events in one list fall between the same two frames, while separate calls are a frame apart.
 */
#include "engine/platform/DesktopShortcuts.h"

#include "engine/platform/SdlEventTranslator.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiFixture.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace {

using eng::DesktopShortcuts;
using eng::Vector2;

SDL_Event KeyEvent(SDL_Scancode scancode, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = scancode;
    return e;
}

SDL_Event RightButton(bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_RIGHT;
    return e;
}

SDL_Event Wheel(float notches, bool flipped = false) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    // The cast to y drops the fraction, so half a notch leaves y at 0 and shows only in preciseY.
    // The 0.5 step of the zoom test depends on this.
    e.wheel.preciseY = notches;
    e.wheel.y = static_cast<Sint32>(notches);
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return e;
}

/// The game's three on-screen controls on a 1920 x 1080 screen, driven through SDL events as a player would.
class DesktopShortcutsTest : public test::UiFixture {
protected:
    // The translator is given the address of shortcuts, so that member must stay declared before
    // it: it is then built first and destroyed last.
    DesktopShortcutsTest() : shortcuts(input), translator(input, &shortcuts) {
        translator.SetWindowSize({1920, 1080}, {1920, 1080});
        eng::Canvas& canvas = MakeCanvas("Canvas");
        fire = &MakeButton("ShootButton", canvas.Object(), {1600, 100, 200, 200});
        fire->onClick.Add([this] { ++shots; });

        auto& track = MakeUi("ZoomSlider", canvas.Object(), {100, 600, 1000, 40});
        track.Object().AddComponent<eng::Image>();
        zoom = &track.Object().AddComponent<eng::Slider>();
        zoom->minValue = 0.0f;
        zoom->maxValue = 10.0f;
        zoom->SetValue(5.0f);

        stick = &MakeUi("Joystick", canvas.Object(), {100, 100, 200, 200}).Object();
        stick->AddComponent<eng::Image>();
        Frames(1);
    }

    void Send(const std::vector<SDL_Event>& events) {
        for (const SDL_Event& e : events)
            translator.Handle(e);
        Frames(1);
    }
    /// Where the stick's finger is, in the input layer's top-left pixels; none when it is not down.
    std::optional<Vector2> StickFinger() const {
        // A touch can still be listed in the frame in which it ended, so the phase has to be
        // checked along with the id.
        for (int i = 0; i < input.TouchCount(); ++i) {
            const eng::Touch t = input.GetTouch(i);
            if (t.fingerId == DesktopShortcuts::STICK_FINGER && t.phase != eng::TouchPhase::Ended) return t.position;
        }
        return std::nullopt;
    }

    DesktopShortcuts shortcuts;
    eng::SdlEventTranslator translator;
    eng::Button* fire = nullptr;
    eng::Slider* zoom = nullptr;
    eng::SceneObject* stick = nullptr; // a plain image: the game's stick reads its finger's touch
    int shots = 0;
};

TEST_F(DesktopShortcutsTest, SpaceAndTheRightButtonHoldTheFireButton) {
    Send({KeyEvent(SDL_SCANCODE_SPACE, true)});
    EXPECT_EQ(dispatcher.Pressed(DesktopShortcuts::FIRE_FINGER), &fire->Object());
    EXPECT_TRUE(input.GetKeyDown(eng::Key::Space)) << "the key still reaches the game";
    Frames(3);
    EXPECT_EQ(shots, 0) << "held, not yet let go";
    Send({KeyEvent(SDL_SCANCODE_SPACE, false)});
    EXPECT_EQ(shots, 1);

    // Both held: the button stays down until the last one lets go.
    Send({RightButton(true), KeyEvent(SDL_SCANCODE_SPACE, true)});
    Send({RightButton(false)});
    EXPECT_EQ(shots, 1);
    Send({KeyEvent(SDL_SCANCODE_SPACE, false)});
    EXPECT_EQ(shots, 2);

    // A tap between two frames still fires once.
    Send({KeyEvent(SDL_SCANCODE_SPACE, true), KeyEvent(SDL_SCANCODE_SPACE, false)});
    // Send has already run one frame for the press and release together; this second frame leaves
    // room for the release to arrive after the press.
    Frames(1);
    EXPECT_EQ(shots, 3);
}

TEST_F(DesktopShortcutsTest, TheWheelAndPlusMinusMoveTheZoomSlider) {
    struct Step {
        std::vector<SDL_Event> events;
        float value;
    };
    // Each value builds on the step before, starting from 5, so the order matters: 5 + 1 = 6, 6 -
    // 2 = 4, then a flipped notch counts backwards to 3. The 30 notches stop at the slider's
    // maximum of 10. In the last step +1 and -1 cancel before the slider moves; applied one by
    // one, the first would be lost at the maximum and the result would be 9.
    const Step steps[] = {
        {{Wheel(1.0f)}, 6.0f},
        {{Wheel(-2.0f)}, 4.0f},
        {{Wheel(1.0f, true)}, 3.0f},
        {{Wheel(0.5f)}, 3.5f},
        {{KeyEvent(SDL_SCANCODE_EQUALS, true), KeyEvent(SDL_SCANCODE_EQUALS, false)}, 4.5f},
        {{KeyEvent(SDL_SCANCODE_MINUS, true)}, 3.5f},
        {{KeyEvent(SDL_SCANCODE_KP_PLUS, true), KeyEvent(SDL_SCANCODE_KP_PLUS, true)}, 5.5f},
        {{KeyEvent(SDL_SCANCODE_KP_MINUS, true)}, 4.5f},
        {{Wheel(30.0f)}, 10.0f},
        {{Wheel(1.0f), Wheel(-1.0f)}, 10.0f},
    };
    for (const Step& s : steps) {
        Send(s.events);
        EXPECT_NEAR(zoom->Value(), s.value, 1e-4f) << "after step to " << s.value;
    }
    EXPECT_EQ(dispatcher.Pressed(DesktopShortcuts::ZOOM_FINGER), nullptr) << "each move lets go of the slider";
}

TEST_F(DesktopShortcutsTest, ArrowsAndWasdHoldTheStickDeflected) {
    // The stick's centre is (200, 880) in top-left pixels and its radius 100.
    Send({KeyEvent(SDL_SCANCODE_RIGHT, true)});
    // This has to be an assertion, since the lines below dereference the optional.
    ASSERT_TRUE(StickFinger());
    EXPECT_FLOAT_EQ(StickFinger()->x, 300.0f);
    EXPECT_FLOAT_EQ(StickFinger()->y, 880.0f);

    // Right and up together are cut back to the radius of 100, so each part is 100 / 1.414 = 70.7
    // and the finger sits near (270.7, 809.3). Up lowers y because pixels count from the top.
    Send({KeyEvent(SDL_SCANCODE_W, true)});
    const float d = 100.0f / std::sqrt(2.0f);
    EXPECT_NEAR(StickFinger()->x, 200.0f + d, 1e-3f) << "a diagonal at full length, not beyond";
    EXPECT_NEAR(StickFinger()->y, 880.0f - d, 1e-3f);

    // The letter and the arrow for one direction count as one key each: letting go of one keeps the other.
    Send({KeyEvent(SDL_SCANCODE_D, true), KeyEvent(SDL_SCANCODE_RIGHT, false), KeyEvent(SDL_SCANCODE_W, false)});
    EXPECT_FLOAT_EQ(StickFinger()->x, 300.0f);
    EXPECT_FLOAT_EQ(StickFinger()->y, 880.0f);
    Send({KeyEvent(SDL_SCANCODE_A, true)});
    EXPECT_FALSE(StickFinger()) << "opposite keys cancel out: the stick is let go";
    // A is still held from the step before, so releasing D ends the tie and the stick comes back
    // on the left, at 200 - 100 = 100.
    Send({KeyEvent(SDL_SCANCODE_D, false)});
    ASSERT_TRUE(StickFinger());
    EXPECT_FLOAT_EQ(StickFinger()->x, 100.0f);
    Send({KeyEvent(SDL_SCANCODE_A, false)});
    EXPECT_FALSE(StickFinger());
}

TEST_F(DesktopShortcutsTest, FocusLossLetsGoAndMissingControlsAreSkipped) {
    Send({KeyEvent(SDL_SCANCODE_SPACE, true), KeyEvent(SDL_SCANCODE_UP, true)});
    SDL_Event focusLost{};
    focusLost.type = SDL_WINDOWEVENT;
    focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Send({focusLost});
    // No key-up was sent: losing the focus alone releases Space and Up, and letting go of the
    // button counts as a click.
    EXPECT_EQ(shots, 1);
    EXPECT_FALSE(StickFinger());

    W().Destroy(*stick);
    W().Destroy(fire->Object());
    // Runs a frame so that the destruction has taken effect before the next events. From here on,
    // fire and stick no longer point at live objects.
    Frames(1);
    Send({KeyEvent(SDL_SCANCODE_SPACE, true), KeyEvent(SDL_SCANCODE_LEFT, true), Wheel(1.0f)});
    ASSERT_EQ(input.TouchCount(), 1) << "only the zoom slider's finger";
    EXPECT_EQ(input.GetTouch(0).fingerId, DesktopShortcuts::ZOOM_FINGER);
    EXPECT_NEAR(zoom->Value(), 6.0f, 1e-4f);
}

} // namespace
