/*
 * Exercises the single on-screen message panel: how it is made from its template, how long a
 * message stays, its voice, and what happens when messages overlap or are stopped. An action shows
 * its text through the manager, waits, then asks for the hide; the manager drives an animator
 * whose level tells how far the panel is open. The message's stay and the short pause before
 * hiding run on game time, the opening and closing on real time. The manager is made by its first
 * use, so Manager() may create the panel as a side effect.
 */
#include "tests/framework/messages/MessagesFixture.h"
#include "tests/support/ParamName.h"

#include "framework/messages/ActionSimpleMessageShow.h"
#include "framework/messages/SimpleMessageManager.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using Tavrin::Messages::ActionSimpleMessageShow;
using Tavrin::Messages::MessageAnimation;
using Tavrin::Messages::SimpleMessageManager;

class SimpleMessageTest : public test::MessagesFixture {
protected:
    ActionSimpleMessageShow& Action(const char* content, float seconds) {
        auto& action = W().CreateObject("Script").AddComponent<ActionSimpleMessageShow>();
        action.message.content = content;
        action.time = seconds;
        return action;
    }
    SimpleMessageManager& Manager() {
        SimpleMessageManager* m = SimpleMessageManager::Instance();
        EXPECT_NE(m, nullptr);
        return *m;
    }
    MessageAnimation& Panel() {
        // The animation sits on the template's instance below the manager, not on the manager's
        // own object, hence the search through its children.
        auto* panel = Manager().Object().GetComponentInChildren<MessageAnimation>();
        EXPECT_NE(panel, nullptr);
        return *panel;
    }
};

TEST_F(SimpleMessageTest, ThePanelIsMadeFromItsTemplateInTheSceneThatFirstUsesIt) {
    SimpleMessageManager& m = Manager();
    EXPECT_EQ(m.Object().Name(), "Tavrin.Messages.SimpleMessageManager(singleton)");
    EXPECT_NE(m.Object().GetScene(), &W().KeptScene()) << "dropped with its scene";
    ASSERT_NE(m.text.Get(), nullptr);
    ASSERT_NE(m.messageAnimator.Get(), nullptr);
    EXPECT_EQ(m.text->Object().Path(), "Tavrin.Messages.SimpleMessageManager(singleton)/SimpleMessage/Box/Text");
    // These three names tie the manager's code to the template's animator; renaming one in the
    // template would break the panel.
    for (const char* p : {"Show", "Hide", "IsOpen"})
        EXPECT_TRUE(m.messageAnimator->HasParameter(p)) << p;
    EXPECT_EQ(Panel().Level(), 0.0f) << "hidden until a message shows";
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

// The parameter is the time scale. Zero is not among the values because the message waits on game
// time and would never end.
class SimpleMessageTimeScaleTest : public SimpleMessageTest, public ::testing::WithParamInterface<float> {};

TEST_P(SimpleMessageTimeScaleTest, ItStaysItsTimeOfGameTimeWhileThePanelMovesOnRealTime) {
    const float scale = GetParam();
    W().SetTimeScale(scale);
    ActionSimpleMessageShow& action = Action("Kill 4 zombies before they reach out to the girl", 2.0f);
    action.color = eng::Color{1, 0.5f, 0, 1};
    const eng::RoutineHandle run = Run(action);
    ASSERT_TRUE(run.Running());
    EXPECT_EQ(Manager().text->text, "Kill 4 zombies before they reach out to the girl");
    EXPECT_EQ(Manager().text->color, action.color);
    EXPECT_TRUE(SimpleMessageManager::MESSAGE_STATE_OPEN);

    // Real seconds at which each happens.
    double shown = -1, ended = -1, hideAsked = -1, hidden = -1;
    const eng::Animator& animator = *Manager().messageAnimator;
    // The slowest case, scale 0.2, needs 2 / 0.2 = 10 s for the message, 0.1 / 0.2 = 0.5 s before
    // the hide and 0.25 s to close: 10.75 s in total, within these 12 s.
    for (int frame = 0; frame < 60 * 12 && hidden < 0; ++frame) {
        Frames(1);
        const double now = RealTime();
        if (shown < 0 && Panel().Level() == 1.0f) shown = now;
        if (ended < 0 && !run.Running()) ended = now;
        // Each step waits for the one before it. The panel's level is also 0 before it opens, so
        // without this chain the start could pass for the end.
        if (ended >= 0 && hideAsked < 0 && !animator.GetBool("IsOpen")) hideAsked = now;
        if (hideAsked >= 0 && hidden < 0 && Panel().Level() == 0.0f) hidden = now;
    }
    const double frame = DT;
    EXPECT_NEAR(shown, 0.25, 2 * frame) << "the panel opens on real time";
    // At scales 1, 0.5 and 0.2 this is 2, 4 and 10 real seconds.
    EXPECT_NEAR(ended, 2.0 / scale, 2 * frame) << "the message stays its time of game time";
    EXPECT_EQ(run.LastValue().kind, eng::RoutineValue::Kind::Int);
    EXPECT_EQ(run.LastValue().value, 0);
    // Measured from the action's end, not from the start, so drift in the first wait does not
    // count here.
    EXPECT_NEAR(hideAsked - ended, 0.1 / scale, 2 * frame) << "the hide waits 0.1 s of game time";
    EXPECT_NEAR(hidden - hideAsked, 0.25, 2 * frame) << "and closes on real time";
    EXPECT_FALSE(SimpleMessageManager::MESSAGE_STATE_OPEN);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, SimpleMessageTimeScaleTest, ::testing::Values(1.0f, 0.5f, 0.2f),
                         [](const auto& p) { return test::ParamName("scale", p.param); });

TEST_F(SimpleMessageTest, TheVoicePlaysThroughTheAudioManagerWhileTheMessageShows) {
    ActionSimpleMessageShow& action = Action("Listen", 1.0f);
    action.audioClip.asset = eng::AudioClip::Make("briefing", 10 * 1000, 1000, 1);
    const eng::RoutineHandle run = Run(action);
    // Ten frames more than the message's one second, enough to see the action end and the voice
    // stop.
    Frames(70);
    EXPECT_FALSE(run.Running());
    // The leading number is the frame: the voice starts with the message at 0 and is stopped when
    // its second is over, at 60.
    EXPECT_THAT(Record().EventLines(),
                ::testing::ElementsAre("0 play briefing Tavrin.Audio.AudioManager(singleton)/voice_1",
                                       "60 stop briefing Tavrin.Audio.AudioManager(singleton)/voice_1"));
}

TEST_F(SimpleMessageTest, AMessageShownWithinTheHideWaitReplacesTheTextWithoutHiding) {
    std::vector<std::string> hides;
    // The filter leaves out Show, which a second message may well set; the test is about signs of
    // closing.
    W().Events().animatorParameterChanged.Add([&hides](eng::Component&, std::string_view name, eng::AnimatorValue) {
        if (name == "Hide" || name == "IsOpen") hides.emplace_back(name);
    });
    SimpleMessageManager& m = Manager();
    m.ShowText("first", eng::Color::white);
    // A third of a second, more than the 0.25 s the panel takes to open.
    Frames(20);
    ASSERT_EQ(Panel().Level(), 1.0f);
    // Opening sets IsOpen too, so what was logged so far is dropped.
    hides.clear();
    m.HideText();
    // 3 frames are 0.05 s, half of the 0.1 s hide wait, so the second message arrives while the
    // hide is still pending.
    Frames(3);
    m.ShowText("second", eng::Color::white);
    // 30 frames outlast both the hide wait and the 0.25 s closing, so a hide that was not called
    // off would show as a falling level.
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        EXPECT_EQ(Panel().Level(), 1.0f) << "frame " << i;
    }
    EXPECT_EQ(m.text->text, "second");
    EXPECT_TRUE(hides.empty()) << "neither Hide nor IsOpen changed";

    m.HideText();
    Frames(7); // 0.1 s of game time and a frame
    EXPECT_THAT(hides, ::testing::ElementsAre("Hide", "IsOpen", "Hide")) << "set, closed, and the trigger consumed";
}

TEST_F(SimpleMessageTest, StoppingEndsTheWaitAndEveryLaterRunOfThatActionToo) {
    ActionSimpleMessageShow& action = Action("Long", 100.0f);
    eng::RoutineHandle run = Run(action);
    Frames(5);
    action.Stop();
    Frames(1);
    EXPECT_FALSE(run.Running());
    // The same action starts again with its 100 s wait, yet is over after one frame because it
    // still remembers the stop.
    run = Run(action);
    Frames(1);
    EXPECT_FALSE(run.Running()) << "the stop is never cleared";
}

class SimpleMessageWithoutTemplateTest : public test::MessagesFixture {
protected:
    // The same setup with a resource root that lacks the panel's template.
    SimpleMessageWithoutTemplateTest() : MessagesFixture("empty") {}
};

TEST_F(SimpleMessageWithoutTemplateTest, TheFirstUseFailsWithAnErrorAndNothingShows) {
    SimpleMessageManager* m = SimpleMessageManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "no message template"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Tavrin/Messages/SimpleMessage"));
    // The manager exists without text or animator, so showing and hiding must both cope with
    // having nothing to drive.
    m->ShowText("nobody sees this", eng::Color::white);
    m->HideText();
    Frames(10);
    EXPECT_EQ(m->GetTransform().ChildCount(), 0);
}

} // namespace
