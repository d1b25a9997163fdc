#pragma once

#include "tests/game/ads/AdsFixture.h"

#include "game/common/GameNames.h"

#include "framework/core/EventDispatchManager.h"

#include "engine/input/InputEvent.h"
#include "engine/input/Key.h"
#include "engine/input/WidgetInfo.h"

#include <gtest/gtest.h>

#include <string_view>

namespace test {

/// The game's World with ads (AdsFixture), with what a player does on the game's screens: keys, a held stick,
/// a level started from its level screen.
class UiFixture : public AdsFixture {
protected:
    /// A key pressed and let go within the next frame.
    void Tap(eng::Key key) {
        input.QueueEvent(eng::InputEvent::KeyChange(key, true));
        input.QueueEvent(eng::InputEvent::KeyChange(key, false));
    }
    /// Holds the stick of that name deflected (x right, y up) from the next frame on, as an input script's stick
    /// line does; Release lifts it.
    void HoldStick(std::string_view widget, eng::Vector2 deflection, int finger = 1002) {
        const auto info = input.LocateWidget(widget);
        ASSERT_TRUE(info.has_value()) << "no UI object named " << widget;
        input.QueueEvent(eng::InputEvent::Pointer(eng::PointerKind::Down, eng::WidgetCentre(*info), finger));
        input.QueueEvent(eng::InputEvent::Pointer(eng::PointerKind::Move, eng::StickPoint(*info, deflection), finger));
    }
    void Release(std::string_view widget, eng::Vector2 deflection, int finger = 1002) {
        const auto info = input.LocateWidget(widget);
        ASSERT_TRUE(info.has_value()) << "no UI object named " << widget;
        input.QueueEvent(eng::InputEvent::Pointer(eng::PointerKind::Up, eng::StickPoint(*info, deflection), finger));
    }
    /// Whether the UI object of that name is on the screen.
    bool Shown(std::string_view widget) const { return input.LocateWidget(widget).has_value(); }

    /// Loads the level scene and presses PLAY once its level screen offers it.
    void Play(std::string_view level) {
        ASSERT_TRUE(Load(level));
        for (int i = 0; i < 120 && !Shown("PlayButton"); ++i)
            Frames(1);
        Press("PlayButton");
        Frames(2);
        ASSERT_TRUE(Shown("ShootButton")) << level << ": the HUD is up";
    }
    /// Raises a named event as a level script does.
    static void Dispatch(std::string_view name, eng::SceneObject* invoker = nullptr) {
        Tavrin::Core::EventDispatchManager::Instance()->Dispatch(name, invoker);
    }
    /// Opens the pause menu's settings with Escape and a press, as a player does.
    void OpenSettings() {
        Tap(eng::Key::Escape);
        Frames(1);
        Press("SettingsButton");
        Frames(1);
        ASSERT_TRUE(Shown("SettingsBackButton"));
    }
};

} // namespace test
