/*
 * Exercises floating labels: showing one under a target, turning it to the camera, closing it on
 * time and removing it, both through the manager directly and through the action that wraps it.
 * Each test finds the label again by searching the target's children, so a destroyed label reads
 * as null. The label's own schedule runs on real time, while the action that shows it waits on
 * game time, and several tests tell the two clocks apart by changing the time scale. A frame here
 * is a sixtieth of a second.
 */
#include "tests/framework/messages/MessagesFixture.h"
#include "tests/support/ParamName.h"

#include "framework/messages/ActionFloatingMessage.h"
#include "framework/messages/FloatingMessageManager.h"

#include "engine/anim/Animator.h"
#include "engine/anim/LookAtConstraint.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

#include <gmock/gmock.h>

#include <string>

namespace {

using Tavrin::Messages::ActionFloatingMessage;
using Tavrin::Messages::FloatingMessageManager;
using Tavrin::Messages::MessageAnimation;

class FloatingMessageTest : public test::MessagesFixture {
protected:
    FloatingMessageTest() : target(W().CreateObject("Zombie").GetTransform()) { target.SetPosition({3, 0, 10}); }

    /// The label under the target, or null.
    eng::SceneObject* Label() const {
        // The destroyed check matters because a child may be marked destroyed while it is still
        // listed; such a label counts as gone.
        for (const eng::Transform* child : target.Children())
            if (child->Object().Name() == "FloatingMessage" && !child->Object().IsDestroyed()) return &child->Object();
        return nullptr;
    }
    /// How straight the label's readable face looks at the camera: 1 when it faces it square on.
    float Facing(const eng::SceneObject& label) const {
        const eng::Transform& t = label.GetTransform();
        // Read from behind its +z axis: +z points away from whoever reads it.
        const eng::Vector3 away = (t.Position() - camera->GetTransform().Position()).Normalized();
        // The dot product of two unit directions: 1 when they agree, 0 when the label is edge on,
        // -1 when it shows its back.
        return eng::Vector3::Dot(t.Forward(), away);
    }

    eng::Transform& target;
};

TEST_F(FloatingMessageTest, ALabelFollowsItsTargetAndFacesTheCamera) {
    eng::SceneObject* label = FloatingMessageManager::Show("Help!", {1, 0.8f, 0.4f, 1}, target, {0, 2, 0}, 5.0f);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(Label(), label);
    const auto* text = label->GetComponentInChildren<eng::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "Help!");
    EXPECT_EQ(text->color, (eng::Color{1, 0.8f, 0.4f, 1}));
    EXPECT_EQ(label->GetComponent<eng::Canvas>()->worldCamera.Get(), camera);
    // The offset is added to the target's place: (3, 0, 10) plus (0, 2, 0).
    EXPECT_EQ(label->GetTransform().Position(), (eng::Vector3{3, 2, 10}));
    EXPECT_GT(Facing(*label), 0.9999f) << "turned at once";

    target.SetPosition({-4, 1, 6});
    // The label will then stand at height 3, level with the camera, so facing it needs no tilt and
    // the upright check below can be strict.
    camera->GetTransform().SetPosition({0, 3, -2});
    Frames(1);
    EXPECT_EQ(label->GetTransform().Position(), (eng::Vector3{-4, 3, 6}));
    EXPECT_GT(Facing(*label), 0.9999f) << "after both moved";
    EXPECT_NEAR(label->GetTransform().Up().y, 1.0f, 0.05f) << "upright";
}

// The parameter is the time scale. At 0 game time stands still, so a label that waited on it would
// never close.
class FloatingScheduleTest : public FloatingMessageTest, public ::testing::WithParamInterface<float> {};

TEST_P(FloatingScheduleTest, ItClosesAndGoesOnRealTimeWhateverTheTimeScale) {
    W().SetTimeScale(GetParam());
    ASSERT_NE(FloatingMessageManager::Show("Help!", eng::Color::white, target, {0, 2, 0}, 2.0f), nullptr);
    const eng::Animator& animator = *Label()->GetComponent<eng::Animator>();
    // Both start at -1, which means not seen yet. An event that never comes fails its check below
    // instead of passing by accident.
    double closing = -1, gone = -1;
    // 200 frames are about 3.3 real seconds, well past the 2 second duration, and bound the loop
    // if the label never goes.
    for (int frame = 0; frame < 200 && gone < 0; ++frame) {
        Frames(1);
        // Label() is tested first because the animator belongs to the label and must not be read
        // once that is gone. Either the parameter or the animation's own state counts as closing,
        // whichever shows first at the end of a frame.
        if (closing < 0 && Label() &&
            (animator.GetBool("Close") || Label()->GetComponent<MessageAnimation>()->Closed()))
            closing = RealTime();
        if (gone < 0 && Label() == nullptr) gone = RealTime();
    }
    // Closing starts 0.3 s before the end, so a duration of 2.0 gives 1.7. Two frames of slack
    // absorb the rounding to whole frames.
    EXPECT_NEAR(closing, 1.7, 2 * DT);
    EXPECT_NEAR(gone, 2.0, 2 * DT);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, FloatingScheduleTest, ::testing::Values(1.0f, 0.2f, 0.0f),
                         [](const auto& p) { return test::ParamName("scale", p.param); });

TEST_F(FloatingMessageTest, ADurationBelowTheClosingTimeClosesAtOnce) {
    // 0.2 s is less than the 0.3 s that closing takes, so there is no waiting phase left.
    eng::SceneObject* label = FloatingMessageManager::Show("Quick", eng::Color::white, target, {0, 2, 0}, 0.2f);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->GetComponent<eng::Animator>()->GetBool("Close"));
    // 17 frames are 0.283 s and 20 are 0.333 s, which brackets the 0.3 s closing. The label
    // therefore outlives its 0.2 s duration and still closes in full.
    Frames(17);
    EXPECT_NE(Label(), nullptr);
    Frames(3);
    EXPECT_EQ(Label(), nullptr);
}

TEST_F(FloatingMessageTest, ALabelGoesWithItsTarget) {
    ASSERT_NE(FloatingMessageManager::Show("Help!", eng::Color::white, target, {0, 2, 0}, 2.0f), nullptr);
    W().Destroy(target.Object());
    // More than the 2 second duration, so the routine reaches its closing step after the label has
    // gone with its target.
    Frames(200); // the display routine finds nothing left to close
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

TEST_F(FloatingMessageTest, WithoutACameraHookTheLabelStaysUntilItsTargetGoes) {
    W().Destroy(camera->Object());
    // A frame passes so that the camera and its hook are really gone before the label looks for
    // them.
    Frames(1);
    eng::SceneObject* label = FloatingMessageManager::Show("Help!", eng::Color::white, target, {0, 2, 0}, 1.0f);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "there is no HookCamera"));
    // Two seconds, twice the requested duration: without the hook the label is shown, but its
    // closing never comes.
    Frames(120);
    EXPECT_EQ(Label(), label);
}

TEST_F(FloatingMessageTest, TheActionShowsAboveItsTargetWithItsVoiceAndWaitsOnGameTime) {
    // At half speed the two clocks separate: 1 s is 60 frames for the label and 120 for the
    // action.
    W().SetTimeScale(0.5f);
    auto& action = W().CreateObject("Script").AddComponent<ActionFloatingMessage>();
    action.message.content = "Over here";
    action.time = 1.0f;
    action.target.target = Tavrin::Core::TargetSceneObject::Target::Invoker;
    action.audioClip.asset = eng::AudioClip::Make("shout", 10 * 1000, 1000, 1);
    const eng::RoutineHandle run = Run(action, &target.Object());
    ASSERT_TRUE(run.Running());
    ASSERT_NE(Label(), nullptr);
    EXPECT_EQ(Label()->GetTransform().LocalPosition(), (eng::Vector3{0, 2, 0})) << "the default offset";
    EXPECT_EQ(Label()->GetComponentInChildren<eng::Text>()->text, "Over here");
    // Frame 70 lies between the label's end at about 60 and the action's at about 120; the 60
    // frames that follow pass the second.
    Frames(70);
    EXPECT_EQ(Label(), nullptr) << "the label keeps its real-time schedule";
    EXPECT_TRUE(run.Running()) << "the action waits its time of game time";
    Frames(60);
    EXPECT_FALSE(run.Running());
    // The prefix leaves the last digit of the stop's frame open, so a frame or two of drift after
    // 120 does not fail the test.
    EXPECT_THAT(Record().EventLines(),
                ::testing::ElementsAre("0 play shout Tavrin.Audio.AudioManager(singleton)/voice_1",
                                       ::testing::StartsWith("12"))); // the stop, about 2 real seconds on
}

TEST_F(FloatingMessageTest, AnActionWhoseTargetIsNothingShowsNothingAndGoesOnAtOnce) {
    auto& action = W().CreateObject("Script").AddComponent<ActionFloatingMessage>();
    action.message.content = "Nobody";
    action.target.target = Tavrin::Core::TargetSceneObject::Target::Invoker;
    // The target is taken from the invoker and there is none, so the action finishes in its
    // instant form and Run has no routine to return.
    const eng::RoutineHandle run = Run(action, nullptr);
    EXPECT_TRUE(run.Empty()) << "done in its instant form";
    EXPECT_EQ(target.ChildCount(), 0);
}

class FloatingMessageWithoutTemplateTest : public test::MessagesFixture {
protected:
    // Resources come from the fixture folder named here instead of the shipped content, so looking
    // up the label's template fails.
    FloatingMessageWithoutTemplateTest() : MessagesFixture("empty") {}
};

TEST_F(FloatingMessageWithoutTemplateTest, ShowingFailsWithAnErrorAndMakesNothing) {
    auto& target = W().CreateObject("Zombie").GetTransform();
    EXPECT_EQ(FloatingMessageManager::Show("Help!", eng::Color::white, target, {0, 2, 0}, 2.0f), nullptr);
    // The error has to name the resource path, which tells whoever reads the log what to add.
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Tavrin/Messages/FloatingMessage"));
    EXPECT_EQ(target.ChildCount(), 0);
}

} // namespace
