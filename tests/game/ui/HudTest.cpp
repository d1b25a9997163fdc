// The HUD's additions: aiming by dragging the screen, the kick of a shot, and a layout that holds at every shape.
#include "tests/game/ui/UiFixture.h"

#include "game/shooting/PlayerMovementController.h"
#include "game/ui/GameSettings.h"
#include "game/ui/ScreenShake.h"

#include "engine/camera/Camera.h"
#include "engine/ui/UiRect.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace {

// Drives the HUD in the Range scene with queued pointer events and button presses, then reads the
// result back from the aim controller, the camera's transform and the screen rectangles. Input
// waits in a queue until Frames steps the world, so a reading follows at least one frame. The
// layout tests change the fixture's screen between steps and compare rectangles in pixels with y
// growing upwards, whereas the drag helper works in input space with y growing downwards.
class HudTest : public test::UiFixture {
protected:
    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test body, so no test goes on to look up
        // objects in a scene that did not load.
        ASSERT_TRUE(Load("Range"));
        Frames(2);
    }
    PlayerMovementController& Aim() { return *Get("Player").GetComponent<PlayerMovementController>(); }
    /// A mouse drag over the screen's empty top half by `by` pixels (input space: y down), in one frame.
    void Drag(eng::Vector2 by) {
        const eng::Vector2 from{640, 200};
        input.QueueEvent(eng::InputEvent::Pointer(eng::PointerKind::Down, from, eng::MOUSE_POINTER));
        input.QueueEvent(eng::InputEvent::Pointer(eng::PointerKind::Move, from + by, eng::MOUSE_POINTER));
        input.QueueEvent(eng::InputEvent::Pointer(eng::PointerKind::Up, from + by, eng::MOUSE_POINTER));
        Frames(1);
    }
};

TEST_F(HudTest, ADragOnTheScreenTurnsTheAimByTheFieldOfViewItCrosses) {
    PlayerMovementController& aim = Aim();
    const float yaw = aim.currentRotationY;
    const float pitch = aim.currentRotationX;
    Drag({72, -36}); // a tenth of the 720-pixel height across, a twentieth up
    EXPECT_NEAR(aim.currentRotationY - yaw, 6.0f, 1e-3f) << "a tenth of the 60-degree view";
    EXPECT_NEAR(aim.currentRotationX - pitch, -3.0f, 1e-3f) << "up is up";
    EXPECT_NEAR(Get("Player").GetTransform().EulerAngles().y, aim.currentRotationY, 1e-3f);

    Slide("ZoomSlider", 45.0f); // a 15-degree view
    Frames(3);
    GameSettings::SetAimSensitivity(W(), 2.0f);
    GameSettings::Set(W(), GameSettings::Flag::InvertAim, true);
    const float zoomedYaw = aim.currentRotationY;
    const float zoomedPitch = aim.currentRotationX;
    // The same drag through a 15-degree view crosses 72 / 720 * 15 = 1.5 degrees, doubled to 3 by
    // the sensitivity; the vertical part is -36 / 720 * 15 * 2 = -1.5, which inverting turns into
    // +1.5.
    Drag({72, -36});
    EXPECT_NEAR(aim.currentRotationY - zoomedYaw, 3.0f, 1e-3f) << "zoomed in four times, twice as sensitive";
    EXPECT_NEAR(aim.currentRotationX - zoomedPitch, 1.5f, 1e-3f) << "inverted";
}

TEST_F(HudTest, AShotRollsTheViewAboutItsLineOfSightAndSettlesBack) {
    eng::Transform& camera = Get("Player/Camera").GetTransform();
    const eng::Quaternion rest = camera.LocalRotation();
    const eng::Vector3 forward = camera.Forward();
    auto& shake = *Get("HUD").GetComponent<ScreenShake>();
    Press("ShootButton");
    Frames(3);
    ASSERT_TRUE(shake.Shaking());
    float largestRoll = 0.0f;
    for (int i = 0; i < 30 && shake.Shaking(); ++i) {
        // A turn about the line of sight leaves Forward as it was; a dot product of 0.999999
        // allows about 0.08 degrees of drift.
        EXPECT_GT(eng::Vector3::Dot(camera.Forward(), forward), 0.999999f) << "the centre of the screen stays put";
        // With no roll Right is level and its upward part is 0; rolled, it is about the sine of
        // the angle, so the 0.005 asked for below is close to 0.3 degrees.
        const float roll = std::fabs(eng::Vector3::Dot(camera.Right(), eng::Vector3{0, 1, 0}));
        largestRoll = roll > largestRoll ? roll : largestRoll;
        Frames(1);
    }
    EXPECT_GT(largestRoll, 0.005f) << "the picture shook";
    // The loop also ends after 30 frames, half a second, so this is what catches a shake that goes
    // on too long.
    EXPECT_FALSE(shake.Shaking());
    // Compared without tolerance: a remainder left behind by a shot could add up over many shots.
    EXPECT_EQ(camera.LocalRotation().w, rest.w);
    EXPECT_EQ(camera.LocalRotation().z, rest.z);

    GameSettings::Set(W(), GameSettings::Flag::ScreenShake, false);
    Press("ShootButton");
    Frames(3);
    EXPECT_FALSE(shake.Shaking()) << "switched off";
}

struct ScreenShape {
    const char* name;
    int width;
    int height;
};

const ScreenShape SHAPES[] = {
    {"16:9", 1280, 720},
    {"4:3", 1024, 768},
    {"21:9", 2560, 1080},
    {"phone upright", 720, 1280},
    {"tall phone upright", 1080, 2340},
    {"tablet upright", 768, 1024},
};

TEST_F(HudTest, TheControlsKeepTheirPlacesOnEveryShapeOfScreen) {
    const char* controls[] = {"ShootButton", "ZoomSlider", "Joystick", "AmmoCounter", "PauseButton"};
    for (const bool leftHanded : {false, true}) {
        GameSettings::Set(W(), GameSettings::Flag::LeftHanded, leftHanded);
        for (const ScreenShape& s : SHAPES) {
            SCOPED_TRACE(fmt::format("{}{}", s.name, leftHanded ? ", left-handed" : ""));
            screen = eng::Screen{s.width, s.height};
            Frames(1);
            std::vector<eng::Rect> rects;
            for (const char* c : controls) {
                const eng::Rect r = Get(std::string("HUD/") + c).GetComponent<eng::UiRect>()->ScreenRect();
                EXPECT_GE(r.xMin(), 0.0f) << c;
                EXPECT_GE(r.yMin(), 0.0f) << c;
                EXPECT_LE(r.xMax(), static_cast<float>(s.width)) << c;
                EXPECT_LE(r.yMax(), static_cast<float>(s.height)) << c;
                rects.push_back(r);
            }
            for (std::size_t i = 0; i < rects.size(); ++i)
                for (std::size_t j = i + 1; j < rects.size(); ++j)
                    EXPECT_FALSE(rects[i].Overlaps(rects[j])) << controls[i] << " and " << controls[j];
            // The thumbs' controls stay big enough to hit: a sixth of the screen's shorter side at least.
            const float shorter = static_cast<float>(s.width < s.height ? s.width : s.height);
            // Indices 0 and 2 are ShootButton and Joystick, so the order of `controls` matters; on
            // a 720 by 1280 screen both need 720 / 6 = 120 pixels of width.
            EXPECT_GE(rects[0].width, shorter / 6.0f);
            EXPECT_GE(rects[2].width, shorter / 6.0f);
            EXPECT_EQ(rects[0].xMax() > static_cast<float>(s.width) / 2, !leftHanded) << "the fire button's side";
        }
    }
}

TEST_F(HudTest, TheSettingsFitOnEveryShapeOfScreen) {
    OpenSettings();
    // Listed from top to bottom, since the loop compares a row with the one before it.
    const char* rows[] = {"Title",       "AimSensitivity", "InvertAim",   "MasterVolume",
                          "MusicVolume", "SoundVolume",    "VoiceVolume", "Language",
                          "LeftHanded",  "ScreenShake",    "Fullscreen",  "SettingsBackButton"};
    for (const ScreenShape& s : SHAPES) {
        SCOPED_TRACE(s.name);
        screen = eng::Screen{s.width, s.height};
        Frames(1);
        float lowest = static_cast<float>(s.height);
        for (const char* row : rows) {
            const eng::Rect r = Get(std::string("PauseMenu/Settings/") + row).GetComponent<eng::UiRect>()->ScreenRect();
            EXPECT_GE(r.xMin(), 0.0f) << row;
            EXPECT_GE(r.yMin(), 0.0f) << row;
            EXPECT_LE(r.xMax(), static_cast<float>(s.width)) << row;
            EXPECT_LE(r.yMax(), static_cast<float>(s.height)) << row;
            // With y upwards, a row whose lower edge is at 600 lets the next reach up to 600.5;
            // the half pixel forgives rounding where rows touch.
            EXPECT_LE(r.yMax(), lowest + 0.5f) << row << ": below the one before";
            lowest = r.yMin();
        }
    }
}

} // namespace
