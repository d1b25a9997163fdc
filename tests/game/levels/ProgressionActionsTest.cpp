/*
 * Runs the actions that carry a player's progress between levels, each called directly instead of
 * through a running list. The tests put values into global variables, run an action, then compare
 * the variables, the preference store, the log, the journal or the scene with what it should have
 * left. The journal is emptied just before the step under test where its exact contents matter,
 * since setting a global is recorded there too. Border values such as NaN, fractions and numbers
 * past the level table are fed in on purpose.
 */
#include "tests/game/support/GameFixture.h"
#include "tests/game/support/ZombieBuilder.h"

#include "game/common/GameNames.h"
#include "game/levels/LoadNextLevel.h"
#include "game/levels/ReduceAmmoCount.h"
#include "game/levels/SetLevelInfos.h"
#include "game/levels/SetUserPrefs.h"
#include "game/levels/StopPlayAudioSourceOfCharacter.h"

#include "framework/characters/Character.h"
#include "framework/core/HookPlayer.h"
#include "framework/variables/LocalVariables.h"
#include "framework/variables/MBVariable.h"
#include "framework/variables/VariablesManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using namespace Tavrin::Core;
using Tavrin::Variables::Boxed;
using Tavrin::Variables::VariablesManager;
using ::testing::ElementsAre;

class ProgressionActionsTest : public test::GameFixture {
protected:
    /// A level screen with its three hidden buttons, an info object declaring "level-info", and the action.
    SetLevelInfos& LevelScreen() {
        eng::SceneObject& canvas = W().CreateObject("Canvas");
        for (const char* name : {"LevelText", "PlayButton", "StartFromBeginning"}) {
            eng::SceneObject& child = W().CreateObject(name);
            child.GetTransform().SetParent(&canvas.GetTransform(), false);
            // Hidden first, so a child found active later was switched on by the action.
            child.SetActive(false);
        }
        eng::SceneObject& info = W().CreateObject("Info");
        auto& holder = info.AddComponent<Tavrin::Variables::MBVariable>();
        // The dash marks text that was not touched; the tests tell a skipped write from a real one
        // by it.
        holder.variable = Tavrin::Variables::Variable(std::string(GameNames::LEVEL_INFO),
                                                      Tavrin::Variables::DataType::String, Boxed(std::string("-")));
        info.AddComponent<Tavrin::Variables::LocalVariables>().references = {
            eng::Ref<Tavrin::Variables::MBVariable>(&holder)};
        auto& action = W().CreateObject("Script").AddComponent<SetLevelInfos>();
        action.uiCanvas = eng::Ref<eng::SceneObject>(&canvas);
        action.parentInfoObject = eng::Ref<eng::SceneObject>(&info);
        return action;
    }
    // Reads through the same lookup by name that game code can use, not from the holder. A value
    // without text comes back as an empty string, which differs from the initial dash.
    static std::string LevelInfo(const SetLevelInfos& action) {
        return VariablesManager::GetLocal(action.parentInfoObject.Get(), GameNames::LEVEL_INFO).ToText().value_or("");
    }
    // The child must exist under the canvas, because the result of Find is used unchecked.
    static bool Shown(const SetLevelInfos& action, const char* child) {
        return action.uiCanvas->GetTransform().Find(child)->Object().ActiveSelf();
    }
    // Passes no target, an empty list and index 0. The result tells whether the action finished at
    // once, so true means that a list would move straight on.
    template <class A> bool Run(A& action) { return action.InstantExecute(nullptr, list, 0); }

    ActionArray list;
};

struct LevelCase {
    const char* name;
    float lastLevel;
    bool levelButtons;   // LevelText and PlayButton
    bool startFromBegin; // StartFromBeginning
    int text;            // index into gameInfos, -1: "level-info" unchanged
};

void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelScreenTest : public ProgressionActionsTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelScreenTest, HalfASecondLaterTheButtonsAndTheMissionTextOfTheLastLevelShow) {
    const LevelCase& c = GetParam();
    SetGlobal(GameNames::LAST_LEVEL, c.lastLevel);
    SetLevelInfos& action = LevelScreen();
    Frames(1);
    EXPECT_TRUE(Run(action)) << "the list goes on at once";
    Frames(10); // 0.2 s at the fixture's step
    EXPECT_FALSE(Shown(action, "LevelText"));
    EXPECT_EQ(LevelInfo(action), "-");
    // Forty frames have now passed since the action ran. If ten are about 0.2 s, that is well
    // beyond the half second, while the check above fell well before it.
    Frames(30);
    EXPECT_EQ(Shown(action, "LevelText"), c.levelButtons);
    EXPECT_EQ(Shown(action, "PlayButton"), c.levelButtons);
    EXPECT_EQ(Shown(action, "StartFromBeginning"), c.startFromBegin);
    // The index is tested first because -1 stands for no text and must not reach the table.
    EXPECT_EQ(LevelInfo(action), c.text < 0 ? std::string("-") : std::string(SetLevelInfos::gameInfos[c.text]));
}

// A fraction is cut, not rounded, so 2.9 picks text 2. Level 8 still has a text but swaps the
// level buttons for StartFromBeginning; 9 swaps them too and has no text. NaN and -1 keep the
// level buttons and leave the text alone. 3.0e9 does not fit a 32-bit integer, so the range has to
// be judged before the value is used as an index.
INSTANTIATE_TEST_SUITE_P(LastLevel, LevelScreenTest,
                         ::testing::Values(LevelCase{"Three", 3.0f, true, false, 3},
                                           LevelCase{"Fractional", 2.9f, true, false, 2},
                                           LevelCase{"AllFinished", 8.0f, false, true, 8},
                                           LevelCase{"PastTheTable", 9.0f, false, true, -1},
                                           LevelCase{"Negative", -1.0f, true, false, -1},
                                           LevelCase{"NaN", std::numeric_limits<float>::quiet_NaN(), true, false, -1},
                                           LevelCase{"Huge", 3.0e9f, false, true, -1}),
                         [](const ::testing::TestParamInfo<LevelCase>& p) { return std::string(p.param.name); });

TEST_F(ProgressionActionsTest, LoadNextLevelLoadsTheLevelTheStoreNamesWithoutAddingOne) {
    eng::LogCapture log(W().GetLog());
    auto& action = W().CreateObject("Script").AddComponent<LoadNextLevel>();
    for (float n : {3.0f, 2.9f, std::numeric_limits<float>::quiet_NaN()}) {
        SetGlobal(GameNames::LAST_LEVEL, n);
        // The comparison counts as 1 when true: 3.0 expects 3 - 0 = 3 and 2.9 expects 3 - 1 = 2.
        // NaN has no integer value, so it is pinned to the smallest 32-bit one.
        EXPECT_EQ(action.getLastLevel(), std::isnan(n) ? std::numeric_limits<std::int32_t>::min() : 3 - (n < 3.0f));
    }
    SetGlobal(GameNames::LAST_LEVEL, 3.0f);
    EXPECT_TRUE(Run(action));
    Frames(2);
    EXPECT_EQ(scenes.ActiveSceneName(), "Level_3");
    SetGlobal(GameNames::LAST_LEVEL, 9.0f);
    // The load replaced the scene the first action lived in.
    auto& again = W().CreateObject("Script").AddComponent<LoadNextLevel>();
    // The action reports success even though the scene does not exist; the failure shows up only
    // in the log.
    EXPECT_TRUE(Run(again));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Level_9")) << "no such scene: the manager reports it";
}

TEST_F(ProgressionActionsTest, ReduceAmmoCountLogsTheCountThenSpendsOneWithoutALowerBound) {
    eng::LogCapture log(W().GetLog());
    SetGlobal(GameNames::TOTAL_AMMO, 0.0f);
    // Drops the entry made by setting the counter above, so the journal check at the end sees the
    // action's writes alone.
    TakeJournal();
    auto& action = W().CreateObject("Script").AddComponent<ReduceAmmoCount>();
    EXPECT_TRUE(Run(action));
    EXPECT_EQ(Number(GameNames::TOTAL_AMMO), -1.0f);
    EXPECT_EQ(prefs->GetFloat(GameNames::TOTAL_AMMO), -1.0f);
    ASSERT_FALSE(log.Entries().empty());
    // The logged number is the count before the shot is taken off: 0 is logged, then -1 is stored.
    EXPECT_EQ(log.Entries().front().text, "0");
    // The order is part of the check: the preference is written before the variable changes.
    EXPECT_THAT(TakeJournal(), ElementsAre("pref total-ammo -1", "var total-ammo -1"));
}

TEST_F(ProgressionActionsTest, SetUserPrefsWritesTheStoreAndTheDeclaredGlobalOnly) {
    auto& action = W().CreateObject("Script").AddComponent<SetUserPrefs>();
    action.key = std::string(GameNames::LAST_LEVEL);
    action.val = 4.0f;
    EXPECT_TRUE(Run(action));
    EXPECT_EQ(prefs->GetFloat(GameNames::LAST_LEVEL), 4.0f);
    EXPECT_EQ(Number(GameNames::LAST_LEVEL), 4.0f);
    // No global of this name is declared. The store accepts any key, but the action must not
    // create a variable as a side effect, so the lookup below has to stay empty.
    action.key = "settings-only";
    EXPECT_TRUE(Run(action));
    EXPECT_EQ(prefs->GetFloat("settings-only"), 4.0f);
    EXPECT_TRUE(VariablesManager::GetGlobal("settings-only").IsNone());
}

TEST_F(ProgressionActionsTest, TheCharactersAudioSourcePausesAndResumes) {
    eng::SceneObject& player = W().CreateObject("Player");
    player.AddComponent<HookPlayer>();
    player.AddComponent<Tavrin::Characters::Character>();
    auto& source = player.AddComponent<eng::AudioSource>();
    // The action gets no reference to the player, so it has to find the character by itself. With
    // stopOrPlay left at its default it pauses; set to true it resumes.
    auto& action = W().CreateObject("Script").AddComponent<StopPlayAudioSourceOfCharacter>();
    EXPECT_TRUE(Run(action)) << "nothing plays: nothing to pause";
    // No frame runs after Play(), so the clip cannot reach its end and the paused state comes from
    // the action.
    source.clip.asset = test::TestClip("steps", 1.0f);
    source.Play();
    EXPECT_TRUE(Run(action));
    EXPECT_TRUE(source.IsPaused());
    action.stopOrPlay = true;
    EXPECT_TRUE(Run(action));
    EXPECT_FALSE(source.IsPaused());
}

} // namespace
