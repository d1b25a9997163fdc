// The settings screen through the pause menu: each control stores its setting under a key of its own and the
// game follows it at once.
#include "tests/game/ui/UiFixture.h"

#include "game/shooting/PlayerMovementController.h"
#include "game/ui/GameSettings.h"
#include "game/ui/HudLayout.h"

#include "framework/audio/AudioManager.h"
#include "framework/localization/LocalizationManager.h"

#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

#include <gmock/gmock.h>

#include <string>

namespace {

using Tavrin::Audio::AudioManager;
using Tavrin::Localization::LanguageCode;
using Tavrin::Localization::LocalizationManager;

// Works the settings screen as a player would, inside a level paused by OpenSettings, and follows
// a change to the places it must reach: the stored preference, the label on the screen and the
// system that obeys it. Some tests then put the live state back to its defaults or load another
// level, to show that the stored value is applied again at a level's start. The settings paths
// spelled out here begin at LevelFlow, so the tests start with Play on a level scene.
class SettingsTest : public test::UiFixture {
protected:
    // Gives an empty string for an object without a Text, so a path to the wrong object shows up
    // as a failed comparison and not as a null dereference.
    std::string TextOf(std::string_view path) const {
        const auto* text = Get(path).GetComponent<eng::Text>();
        return text != nullptr ? text->text : "";
    }
    static constexpr std::string_view SETTINGS = "LevelFlow/PauseMenu/Settings/";
};

struct SwitchCase {
    const char* row;
    std::string_view key;
    bool before;
};

TEST_F(SettingsTest, EachSwitchFlipsItsOwnSettingAndShowsIt) {
    const SwitchCase cases[] = {
        {"InvertAim", GameNames::SETTINGS_INVERT_AIM, false},
        {"LeftHanded", GameNames::SETTINGS_LEFT_HANDED, false},
        {"ScreenShake", GameNames::SETTINGS_SCREEN_SHAKE, true},
        {"Fullscreen", GameNames::SETTINGS_FULLSCREEN, false},
    };
    Play("Level_1");
    OpenSettings();
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.row);
        const std::string toggle = std::string(c.row) + "Toggle";
        // For InvertAim this gives LevelFlow/PauseMenu/Settings/InvertAim/InvertAimToggle/Label,
        // the label being a child of the button pressed below.
        const std::string label = std::string(SETTINGS) + c.row + "/" + toggle + "/Label";
        EXPECT_EQ(TextOf(label), c.before ? "ON" : "OFF");
        TakeJournal();
        Press(toggle);
        Frames(1);
        // Exactly one line is allowed, so a switch that also wrote another key would fail;
        // ScreenShake starts on and so must store 0, the others 1.
        EXPECT_THAT(TakeJournal("pref"), ::testing::ElementsAre(fmt::format("pref {} {}", c.key, c.before ? 0 : 1)));
        EXPECT_EQ(TextOf(label), c.before ? "OFF" : "ON");
        Press(toggle);
        Frames(1);
        EXPECT_EQ(prefs->GetInt(c.key), c.before ? 1 : 0) << "and back";
    }
}

TEST_F(SettingsTest, TheAimSensitivityScalesTheJoystickTurnAndInvertFlipsItsVerticalAxis) {
    Play("Level_1");
    auto& aim = *Get("Player").GetComponent<PlayerMovementController>();
    // Returns the yaw change in x and the pitch change in y over one second: 62 frames are
    // stepped, of which the first comes before the deflection counts and the last after the
    // release, leaving 60.
    auto turn = [&](eng::Vector2 deflection) {
        const float yaw = aim.currentRotationY;
        const float pitch = aim.currentRotationX;
        HoldStick("Joystick", deflection);
        Frames(1); // deflected in the UI phase, after this frame's aim
        Frames(59);
        Release("Joystick", deflection);
        Frames(1); // the sixtieth frame of the turn: the stick is let go after it
        Frames(1);
        return eng::Vector2{aim.currentRotationY - yaw, aim.currentRotationX - pitch};
    };
    EXPECT_NEAR(turn({1, 0}).x, 6.0f, 0.01f) << "6 degrees a second at the widest view";

    OpenSettings();
    Slide("AimSensitivitySlider", 2.0f);
    Press("InvertAimToggle");
    Frames(1);
    EXPECT_FLOAT_EQ(prefs->GetFloat(GameNames::SETTINGS_AIM_SENSITIVITY), 2.0f);
    EXPECT_EQ(TextOf(std::string(SETTINGS) + "AimSensitivity/Value"), "2.00x");
    // One Escape leaves the settings and one the menu; the turn has to be measured on a running
    // level, as a paused one would give none.
    Tap(eng::Key::Escape);
    Frames(1);
    Tap(eng::Key::Escape);
    Frames(1);
    ASSERT_FALSE(W().Paused());

    EXPECT_NEAR(turn({1, 0}).x, 12.0f, 0.01f);
    // Half the stick times 6 degrees times the sensitivity of 2 gives 6; without the inversion the
    // angle would fall by as much.
    EXPECT_NEAR(turn({0, 0.5f}).y, 6.0f, 0.01f) << "pushed up, the view tilts down: the angle grows";
}

TEST_F(SettingsTest, VolumesReachTheAudioManagerAtOnceAndAgainAtTheNextLevelStart) {
    Play("Level_1");
    OpenSettings();
    Slide("MasterVolumeSlider", 0.4f);
    Slide("VoiceVolumeSlider", 0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(AudioManager::GetGlobalMastrVolume(), 0.4f);
    EXPECT_FLOAT_EQ(AudioManager::GetGlobalVoiceVolume(), 0.0f);
    EXPECT_FLOAT_EQ(AudioManager::GetGlobalMusicVolume(), 1.0f);
    EXPECT_EQ(TextOf(std::string(SETTINGS) + "MasterVolume/Value"), "40%");

    // As a new run has them, until its first level starts.
    AudioManager::SetGlobalMastrVolume(1.0f);
    AudioManager::SetGlobalVoiceVolume(1.0f);
    // No frames are run here after the load, so the stored volumes must be in force as soon as
    // Load returns.
    ASSERT_TRUE(Load("Level_2"));
    EXPECT_FLOAT_EQ(AudioManager::GetGlobalMastrVolume(), 0.4f);
    // A stored 0 is a real choice, a muted voice, and must not be taken for a setting never made.
    EXPECT_FLOAT_EQ(AudioManager::GetGlobalVoiceVolume(), 0.0f);
}

TEST_F(SettingsTest, TheLanguageButtonGoesThroughTheLanguagesAndALevelStartsInTheOneChosen) {
    Play("Level_1");
    OpenSettings();
    const std::string button = std::string(SETTINGS) + "Language/LanguageButton/Label";
    EXPECT_EQ(TextOf(button), "English");
    Press("LanguageButton");
    Frames(1);
    EXPECT_EQ(TextOf(button), "Русский");
    EXPECT_EQ(TextOf(std::string(SETTINGS) + "Title"), "НАСТРОЙКИ");
    EXPECT_EQ(TextOf(std::string(SETTINGS) + "InvertAim/InvertAimToggle/Label"), "ВЫКЛ");
    EXPECT_EQ(prefs->GetString(GameNames::SETTINGS_LANGUAGE), "Russian");
    Press("LanguageButton");
    Frames(1);
    EXPECT_EQ(TextOf(button), "Ελληνικά");
    Press("LanguageButton");
    Frames(1);
    EXPECT_EQ(TextOf(button), "English") << "round to the first";
    // Leaves Russian stored, so that the start below has a choice other than the English it is
    // reset to.
    Press("LanguageButton");
    Frames(1);

    LocalizationManager::Instance()->ChangeLanguage(LanguageCode::English); // as a new run starts
    ASSERT_TRUE(Load("Level_1"));
    Frames(40);
    EXPECT_EQ(LocalizationManager::Instance()->GetCurrentLanguage(), LanguageCode::Russian);
    EXPECT_EQ(TextOf("LevelScreen/PlayButton/Label"), "ИГРАТЬ");
}

TEST_F(SettingsTest, TheLeftHandedLayoutMirrorsTheControlsAcrossTheScreen) {
    Play("Level_1");
    const char* controls[] = {"HUD/ShootButton", "HUD/ZoomSlider", "HUD/Joystick"};
    auto rects = [&] {
        std::vector<eng::Rect> out;
        for (const char* c : controls)
            out.push_back(Get(c).GetComponent<eng::UiRect>()->ScreenRect());
        return out;
    };
    const std::vector<eng::Rect> right = rects();
    OpenSettings();
    Press("LeftHandedToggle");
    // The level is paused here, so the layout has to follow the switch without game time passing.
    Frames(1);
    const std::vector<eng::Rect> left = rects();
    const float width = static_cast<float>(screen.width);
    for (std::size_t i = 0; i < right.size(); ++i) {
        SCOPED_TRACE(controls[i]);
        // A control from 1000 to 1200 on a screen 1280 wide moves to 80 to 280: its gap to the
        // right edge becomes its gap to the left.
        EXPECT_NEAR(left[i].xMin(), width - right[i].xMax(), 1e-3f);
        EXPECT_NEAR(left[i].width, right[i].width, 1e-3f);
        EXPECT_EQ(left[i].y, right[i].y);
        EXPECT_EQ(left[i].height, right[i].height);
    }
    EXPECT_LT(left[0].xMax(), width / 2) << "the fire button under the left thumb";
    EXPECT_GT(left[2].xMin(), width / 2) << "the stick under the right one";
    EXPECT_TRUE(Get("HUD").GetComponent<HudLayout>()->Mirrored());

    Press("LeftHandedToggle");
    Frames(1);
    const std::vector<eng::Rect> back = rects();
    for (std::size_t i = 0; i < right.size(); ++i)
        EXPECT_EQ(back[i].x, right[i].x) << controls[i] << ": exactly as laid out";

    // A level that starts with the setting on starts mirrored.
    GameSettings::Set(W(), GameSettings::Flag::LeftHanded, true);
    Play("Level_2");
    EXPECT_LT(Get("HUD/ShootButton").GetComponent<eng::UiRect>()->ScreenRect().xMax(), width / 2);
}

} // namespace
