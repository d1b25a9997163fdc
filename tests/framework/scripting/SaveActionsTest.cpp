// What level scripts use of saving: the save, load and profile actions, the saved-game condition, the save and load
// igniters and the profile display.
#include "framework/scripting/ConditionHasSaveGame.h"
#include "framework/scripting/GameProfileUI.h"
#include "framework/scripting/IgniterOnLoad.h"
#include "framework/scripting/IgniterOnSave.h"
#include "framework/scripting/Trigger.h"

#include "framework/core/ActionCurrentProfile.h"
#include "framework/core/ActionDeleteProfile.h"
#include "framework/core/ActionLoadGame.h"
#include "framework/core/ActionLoadLastGame.h"
#include "framework/core/ActionSaveGame.h"

#include "engine/core/ActivationHold.h"
#include "engine/ui/Text.h"

#include "tests/framework/core/ActionTestSupport.h"
#include "tests/framework/scripting/SaveGameFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Tavrin::Core;

// Runs short action lists and components in the fixture's World and checks what they do to saved
// profiles, and on which frame. A list goes to RunUntilAfter, which appends a recording action and
// steps frames until trace has a line. Igniting instead wires a trigger to an igniter, so that its
// firing shows up in the same trace. As trace is shared, a test that runs a second list has to
// clear it first.
class SaveActionsTest : public test::SaveGameFixture {
protected:
    explicit SaveActionsTest(std::string root = "saves-flat") : SaveGameFixture(std::move(root)) {}

    /// Runs `list` and returns the frame its recording action "after" ran in (0 when it did not run in `frames`).
    std::uint64_t RunUntilAfter(test::ListBuilder& list, int frames = 10) {
        // Recorded last, so its line appears only once the actions before it have let the list go
        // on.
        list.Record(trace, "after");
        list.Actions().Execute();
        // No frame is stepped when the list finished inside Execute, so an immediate list reports
        // the frame it was started in. A line left in trace from earlier would end this loop too
        // soon.
        for (int i = 0; i < frames && trace.lines.empty(); ++i)
            Frames(1);
        return trace.lines.empty() ? 0 : trace.lines.back().frame;
    }

    /// A trigger whose item records `name`, fired by an igniter of type I.
    template <class I> I& Igniting(const std::string& name) {
        // The fixture keeps the builder, so the list outlives this call, and the pointer keeps its
        // address when the vector grows.
        lists.push_back(std::make_unique<test::ListBuilder>(W(), name + " list"));
        lists.back()->Record(trace, name);
        eng::SceneObject& object = W().CreateObject(name);
        // Held until the igniter and the trigger know each other and the item is in place; only
        // then is the object activated.
        eng::ActivationHold hold(W());
        auto& trigger = object.AddComponent<Trigger>();
        auto& igniter = object.AddComponent<I>();
        igniter.Setup(trigger);
        trigger.igniters.Add(Trigger::ALL_PLATFORMS_KEY, eng::Ref<Igniter>(&igniter));
        trigger.items.emplace_back(lists.back()->Actions());
        hold.Release();
        W().Activate(object);
        return igniter;
    }

    test::Trace trace;
    std::vector<std::unique_ptr<test::ListBuilder>> lists;
};

TEST_F(SaveActionsTest, SavingAChosenProfileMakesItCurrentAndGoesOnAFrameLater) {
    test::ListBuilder list(W());
    auto& save = list.Add<ActionSaveGame>();
    save.useCurrentProfile = false;
    save.selectProfile = 4;
    // Read before the list starts, so frame + 1 below means exactly one frame of waiting.
    const std::uint64_t frame = W().GetTime().frameCount;
    EXPECT_EQ(RunUntilAfter(list), frame + 1);
    EXPECT_EQ(Manager().GetCurrentProfile(), 4);
    EXPECT_NE(Manager().GetProfileInfo(4), nullptr);
}

TEST_F(SaveActionsTest, LoadingAProfileNeverSavedStillCompletes) {
    test::ListBuilder list(W());
    // The load action is given no profile of its own here, so the 6 expected below comes from this
    // action.
    list.Add<ActionCurrentProfile>().profile = 6;
    list.Add<ActionLoadGame>();
    EXPECT_NE(RunUntilAfter(list), 0u);
    EXPECT_EQ(SaveLoadManager::LoadedProfile, 6);
    EXPECT_TRUE(SaveLoadManager::IsProfileLoaded);
}

TEST_F(SaveActionsTest, LoadingTheLastGameWithoutAnyFinishesAtOnce) {
    test::ListBuilder list(W());
    list.Add<ActionLoadLastGame>();
    const std::uint64_t frame = W().GetTime().frameCount;
    // With nothing saved the list ends inside Execute and no frame passes, so the second half
    // still starts at the same frame.
    EXPECT_EQ(RunUntilAfter(list), frame) << "within the call";
    EXPECT_FALSE(SaveLoadManager::IsProfileLoaded);

    ASSERT_TRUE(Manager().Save(3));
    // Without this the second run would stop at the old line and report frame instead of frame +
    // 1.
    trace.lines.clear();
    test::ListBuilder again(W());
    again.Add<ActionLoadLastGame>();
    EXPECT_EQ(RunUntilAfter(again), frame + 1);
    EXPECT_EQ(SaveLoadManager::LoadedProfile, 3);
}

TEST_F(SaveActionsTest, DeletingAProfileRemovesItsEntry) {
    ASSERT_TRUE(Manager().Save(2));
    test::ListBuilder list(W());
    list.Add<ActionDeleteProfile>().profile = 2;
    RunUntilAfter(list);
    EXPECT_EQ(Manager().GetProfileInfo(2), nullptr);
    EXPECT_FALSE(store->HasKey("gamedata:02:key-references"));
}

TEST_F(SaveActionsTest, TheConditionSeesASavedProfileAlsoAfterARestart) {
    auto condition = [this] {
        // A new object for each check, which also lets the lambda work after Restart has replaced
        // the World.
        auto& c = W().CreateObject("check").AddComponent<ConditionHasSaveGame>();
        c.profile = Tavrin::Variables::NumberProperty(2.0f);
        return &c;
    };
    EXPECT_FALSE(condition()->Check(nullptr));
    ASSERT_TRUE(Manager().Save(1));
    // Profile 1 exists by now, but the condition asks for profile 2: a save of another profile
    // does not count.
    EXPECT_FALSE(condition()->Check(nullptr));
    ASSERT_TRUE(Manager().Save(2));
    EXPECT_TRUE(condition()->Check(nullptr));
    Restart();
    EXPECT_TRUE(condition()->Check(nullptr));
}

TEST_F(SaveActionsTest, TheSaveIgniterFiresOncePerSaveOfAnyProfileAndTheLoadIgniterAFrameAfterALoad) {
    Igniting<IgniterOnSave>("on save");
    Igniting<IgniterOnLoad>("on load");
    Frames(1);
    ASSERT_TRUE(Manager().Save(1));
    ASSERT_TRUE(Manager().Save(2));
    EXPECT_EQ(trace.Names(), (std::vector<std::string>{"on save", "on save"}));
    const std::uint64_t frame = W().GetTime().frameCount;
    Manager().Load(2);
    // Load itself fires nothing; the two lines are those of the saves.
    EXPECT_EQ(trace.lines.size(), 2u);
    // One frame more than the igniter needs, so a second firing would show as a fourth line.
    Frames(2);
    ASSERT_EQ(trace.lines.size(), 3u);
    EXPECT_EQ(trace.lines.back().name, "on load");
    EXPECT_EQ(trace.lines.back().frame, frame + 1);
}

TEST_F(SaveActionsTest, TheProfileDisplayShowsItsProfileAndRefreshesOnItsSaveOnly) {
    eng::SceneObject& hud = W().CreateObject("hud");
    auto& number = W().CreateObject("number").AddComponent<eng::Text>();
    auto& date = W().CreateObject("date").AddComponent<eng::Text>();
    auto& ui = hud.AddComponent<GameProfileUI>();
    ui.profile = Tavrin::Variables::NumberProperty(2.5f); // the even neighbour: 2
    ui.textProfile = eng::Ref<eng::Text>(&number);
    ui.textDate = eng::Ref<eng::Text>(&date);
    ui.formatDate = "dd/MM/yyyy HH:mm:ss";
    date.text = "never";
    Frames(1);
    EXPECT_EQ(number.text, "02");
    EXPECT_EQ(date.text, "never");
    clock.now = {2024, 12, 31, 23, 59, 58};
    ASSERT_TRUE(Manager().Save(2));
    EXPECT_EQ(date.text, "31/12/2024 23:59:58");
    // Moves the clock to 23:59:59, so a refresh caused by the save of profile 3 would be visible
    // in the text.
    clock.now = clock.now.AddSeconds(1);
    ASSERT_TRUE(Manager().Save(3));
    EXPECT_EQ(date.text, "31/12/2024 23:59:58") << "another profile's save";
}

TEST(GameProfileUIFormat, NumbersFollowTheCompositeFormat) {
    struct Case {
        const char* format;
        std::int32_t value;
        const char* text;
    };
    // Two zeros pad to at least two digits, not counting the sign: 1 gives 01, -3 gives -03 and
    // 123 stays whole. Doubled braces stand for single ones, and a format with an index other than
    // 0 or an unclosed brace comes back unchanged.
    const Case cases[] = {{"{0:00}", 1, "01"},       {"{0:00}", 123, "123"}, {"{0:00}", -3, "-03"},
                          {"{0}", 7, "7"},           {"{0:D3}", 7, "007"},   {"Slot {0:00}!", 4, "Slot 04!"},
                          {"{{0}} {0}", 5, "{0} 5"}, {"{1}", 5, "{1}"},      {"{0", 5, "{0"}};
    for (const Case& c : cases)
        EXPECT_EQ(GameProfileUI::FormatNumber(c.format, c.value), c.text) << c.format;
}

} // namespace
