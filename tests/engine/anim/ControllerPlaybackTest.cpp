/*
 * Plays small controllers, built in code from records, on a model in a test world and checks which
 * states run, at what weight, and which rotations reach the bones. A test sets parameters on the
 * animator, steps the world by whole frames, then reads the playback or the bone transforms. The
 * order matters: a parameter set before a step is acted on in that step. The last test drives the
 * animator through an animation graph instead of a controller of its own.
 */
#include "engine/anim/ControllerPlayback.h"

#include "engine/anim/AnimationGraph.h"
#include "engine/anim/AvatarMask.h"

#include "engine/core/World.h"
#include "tests/engine/anim/AnimFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using animtest::FloatParameter;
using animtest::Hold;
using animtest::When;
using eng::AnimConditionMode;
using eng::ControllerRecord;
using eng::HumanBone;

// Frames of a sixteenth of a second: every time and fade below is a whole number of them, exactly.
constexpr float FRAME = 1.0f / 16.0f;

// Controller() and Describe() work as a pair: the first builds one base layer whose states differ
// in spine angle, the second turns the playback of that layer into text a table row can be
// compared with.
class ControllerPlaybackTest : public animtest::AnimFixture {
protected:
    /// Idle and Walk loop; Hop plays once. Idle <-> Walk on Movement (0.25 s in, 0.5 s back), any state -> Hop on
    /// the Jump trigger at once, Hop -> Idle at its end (0.125 s).
    std::shared_ptr<eng::AnimatorController> Controller() {
        ControllerRecord r;
        r.parameters = {FloatParameter("Movement"), {"Jump", eng::AnimatorParameterKind::Trigger, false, 0, 0}};
        ControllerRecord::Layer base;
        base.name = "Base";
        ControllerRecord::State idle = animtest::StateOf("Idle", Hold("IdleClip", 1.0f, HumanBone::Spine, {5, 0, 0}));
        // The durations are chosen as whole frames: 0.25 s is 4 frames, so the weight moves by
        // 0.25 a frame, and the 0.5 s way back is 8 frames, or 0.125 a frame.
        idle.transitions.push_back(
            {"Walk", 0.25f, false, 1.0f, 0.0f, false, {When("Movement", AnimConditionMode::Greater, 0.1f)}});
        ControllerRecord::State walk = animtest::StateOf("Walk", Hold("WalkClip", 1.0f, HumanBone::Spine, {15, 0, 0}));
        walk.transitions.push_back(
            {"Idle", 0.5f, false, 1.0f, 0.0f, false, {When("Movement", AnimConditionMode::Less, 0.1f)}});
        ControllerRecord::State hop =
            animtest::StateOf("Hop", Hold("HopClip", 0.5f, HumanBone::Spine, {-10, 0, 0}, false));
        // The only transition without a condition; it waits for the clip's end instead. Hop lasts
        // 0.5 s, or 8 frames, and the fade takes 2 more.
        hop.transitions.push_back({"Idle", 0.125f, true, 1.0f, 0.0f, false, {}});
        base.states = {idle, walk, hop};
        base.anyStateTransitions.push_back(
            {"Hop", 0.0f, false, 1.0f, 0.0f, false, {When("Jump", AnimConditionMode::If)}});
        r.layers = {base};
        return animtest::MakeController(r);
    }

    /// "Idle 0.75, Walk 0.25": the states of the base layer, oldest first, with their weights.
    static std::string Describe(eng::ControllerPlayback& p, const eng::AnimatorController& c) {
        std::string out;
        for (int i = 0; i < p.ActiveCount(0); ++i) {
            const auto& a = p.Active(0, i);
            char weight[16];
            // Three significant digits, so expected strings hold rounded weights: 0.46875 prints
            // as 0.469 and 0.09375 as 0.0938, while a full weight prints as plain 1.
            std::snprintf(weight, sizeof weight, "%.3g", static_cast<double>(a.weight));
            // The playback knows a state by its index in the layer's list, so the name is looked
            // up in the controller. The same name can come twice when a state is entered again
            // while its earlier run still fades out.
            out +=
                (out.empty() ? "" : ", ") + c.Layers()[0].states[static_cast<std::size_t>(a.state)].name + " " + weight;
        }
        return out;
    }
};

TEST_F(ControllerPlaybackTest, TransitionsAndCrossFadesFrameByFrame) {
    auto controller = Controller();
    eng::Animator& animator = Model(controller);
    int consumed = 0;
    // The name is tested first because std::get<bool> throws when the value holds another type.
    // Only a change to false counts, so setting the trigger does not add to the number.
    W().Events().animatorParameterChanged.Add([&](eng::Component&, std::string_view name, eng::AnimatorValue v) {
        if (name == "Jump" && !std::get<bool>(v)) ++consumed;
    });

    struct Row {
        int frame;
        float movement; // set before the frame; NaN: leave as it is
        bool jump;
        const char* states;
    };
    // NaN stands for "no change" because every real number, zero included, is a value a row may
    // want to set. It never equals itself, hence the isnan test below.
    const float keep = std::numeric_limits<float>::quiet_NaN();
    // An interrupted fade scales the old weights together. At frame 10 Walk has 0.625 and Idle
    // 0.375; one frame into the new 4-frame fade they are multiplied by 0.75, giving 0.469 and
    // 0.281, and the new Walk has 0.25. At frame 15 Walk's own way to Idle is open as well, as
    // Movement is 0, yet the any-state transition wins.
    const std::vector<Row> rows = {
        {1, 0.0f, false, "Idle 1"},
        {2, 1.0f, false, "Idle 1, Walk 0"}, // taken this frame, fades in from the next
        {3, keep, false, "Idle 0.75, Walk 0.25"},
        {4, keep, false, "Idle 0.5, Walk 0.5"},
        {5, keep, false, "Idle 0.25, Walk 0.75"},
        {6, keep, false, "Walk 1"},
        {7, 0.0f, false, "Walk 1, Idle 0"},
        {8, keep, false, "Walk 0.875, Idle 0.125"},
        {9, keep, false, "Walk 0.75, Idle 0.25"},
        // Interrupted from the destination: both fading states fade out from where they were.
        {10, 1.0f, false, "Walk 0.625, Idle 0.375, Walk 0"},
        {11, keep, false, "Walk 0.469, Idle 0.281, Walk 0.25"},
        {13, keep, false, "Walk 0.156, Idle 0.0938, Walk 0.75"},
        {14, keep, false, "Walk 1"},
        {15, 0.0f, true, "Hop 1"}, // any state, no fade: at once
        {22, keep, false, "Hop 1"},
        {23, keep, false, "Hop 1, Idle 0"}, // eight frames: Hop has played its length
        {24, keep, false, "Hop 0.5, Idle 0.5"},
        {25, keep, false, "Idle 1"},
    };
    int frame = 0;
    for (const Row& row : rows) {
        // Steps through frames the table leaves out, stopping one short so that the row's own
        // changes go in just before its frame. From row 15 to row 22 this runs frames 16 to 21.
        while (frame < row.frame - 1) {
            W().Step(FRAME);
            ++frame;
        }
        if (!std::isnan(row.movement)) animator.SetFloat("Movement", row.movement);
        if (row.jump) animator.SetTrigger("Jump");
        W().Step(FRAME);
        ++frame;
        ASSERT_NE(animator.Playback(), nullptr);
        EXPECT_EQ(Describe(*animator.Playback(), *controller), row.states) << "frame " << row.frame;
        if (row.jump) {
            EXPECT_FALSE(animator.GetBool("Jump")) << "the transition consumed the trigger";
            EXPECT_EQ(consumed, 1) << "and the consumption is raised as the trigger's reset";
        }
    }
}

TEST_F(ControllerPlaybackTest, TheCrossFadeBlendsTheTwoStatesPoses) {
    eng::Animator& animator = Model(Controller());
    eng::Transform* spine = animator.GetBoneTransform(HumanBone::Spine);
    W().Step(FRAME);
    EXPECT_NEAR(Degrees(spine->LocalRotation()), 5.0f, 1e-3f);
    animator.SetFloat("Movement", 1.0f);
    // The first frame only takes the transition and leaves Walk at weight 0, so three frames give
    // 0.5, not 0.75. Both poses turn about the same axis, so the blend is 0.5 * 5 + 0.5 * 15 = 10.
    Frames(3, FRAME); // taken, then 0.25 and 0.5 of the way
    EXPECT_NEAR(Degrees(spine->LocalRotation()), 10.0f, 0.01f) << "half of 5 and half of 15 degrees";
    // Two frames finish the fade at 0.75 and 1; the third shows that Walk alone holds its pose.
    Frames(3, FRAME);
    EXPECT_NEAR(Degrees(spine->LocalRotation()), 15.0f, 1e-3f);
}

// Normalized time is the played time over the clip's 2 s, so one number shows both the clock used
// and the speed applied. The two animators get equal controllers and differ only in update mode.
TEST_F(ControllerPlaybackTest, StateSpeedFollowsItsParameterAndTheGraphFollowsItsClock) {
    ControllerRecord r;
    r.parameters = {FloatParameter("TimeScale", 1.0f)};
    ControllerRecord::Layer base;
    base.name = "Base";
    ControllerRecord::State s = animtest::StateOf("Loop", Hold("LoopClip", 2.0f, HumanBone::Spine, {0, 0, 0}));
    s.speedParameter = "TimeScale";
    base.states = {s};
    r.layers = {base};
    eng::Animator& scaled = Model(animtest::MakeController(r), "Scaled");
    eng::Animator& unscaled = Model(animtest::MakeController(r), "Unscaled");
    unscaled.updateMode = eng::AnimatorUpdateMode::UnscaledTime;
    W().SetTimeScale(0.5f);
    // Sixteen frames are 1 s of real time and 0.5 s at time scale 0.5. At speed 1 that is 0.5 / 2
    // = 0.25 for the scaled animator and 1 / 2 = 0.5 for the other.
    Frames(16, FRAME);
    EXPECT_NEAR(scaled.Playback()->Active(0, 0).normalizedTime, 0.25, 1e-6) << "half a second of game time";
    EXPECT_NEAR(unscaled.Playback()->Active(0, 0).normalizedTime, 0.5, 1e-6) << "a second of real time";
    scaled.SetFloat("TimeScale", 2.0f);
    // The same 0.5 s of game time at speed 2 plays 1 s of the clip, which adds 0.5 to the 0.25
    // already reached. The time so far is kept, not rescaled.
    Frames(16, FRAME);
    EXPECT_NEAR(scaled.Playback()->Active(0, 0).normalizedTime, 0.75, 1e-6);

    scaled.SetEnabled(false);
    Frames(16, FRAME);
    EXPECT_NEAR(scaled.Playback()->Active(0, 0).normalizedTime, 0.75, 1e-6) << "a disabled animator stands still";
}

TEST_F(ControllerPlaybackTest, LayersLieOverTheBaseByWeightAndTheAnimatorsSettingReachesABoundGraph) {
    ControllerRecord r;
    ControllerRecord::Layer base, bow, turn;
    base.name = "Base";
    base.states = {animtest::StateOf("Stand", Hold("Stand", 1.0f, HumanBone::Spine, {10, 0, 0}))};
    bow.name = "Bow";
    bow.weight = 0.5f;
    bow.states = {animtest::StateOf("Bow", Hold("Bow", 1.0f, HumanBone::Spine, {50, 0, 0}))};
    turn.name = "Turn";
    turn.blending = eng::AnimLayerBlending::Additive;
    turn.mask = {"", std::make_shared<eng::AvatarMask>(std::initializer_list<HumanBone>{HumanBone::Head})};
    // The spine's key would undo the bow if the mask let it through.
    turn.states = {animtest::StateOf("Look", animtest::MakeClip("Look", 1.0f, true,
                                                                {{HumanBone::Head, {{0.0f, {0, 30, 0}}}},
                                                                 {HumanBone::Spine, {{0.0f, {-90, 0, 0}}}}}))};
    r.layers = {base, bow, turn};
    auto controller = animtest::MakeController(r);

    // The animator gets no controller itself; the one added to the graph below poses it. The layer
    // weights are still set through the animator, which is what this test is after.
    eng::Animator& a = Model(nullptr);
    auto graph = eng::AnimationGraph::Create(W(), "G");
    graph->SetOutput(a, graph->AddController(controller));
    graph->Play();
    eng::Transform* spine = a.GetBoneTransform(HumanBone::Spine);
    eng::Transform* head = a.GetBoneTransform(HumanBone::Head);
    W().Step(FRAME);
    // The bow layer overrides at weight 0.5: 10 + 0.5 * (50 - 10) = 30.
    EXPECT_NEAR(Degrees(spine->LocalRotation()), 30.0f, 0.05f) << "half way from the base to the bow";
    EXPECT_NEAR(Degrees(head->LocalRotation()), 30.0f, 0.05f) << "the additive layer turns the head only";
    // Layers are numbered in the order of the record's list, so 1 is the bow. At weight 1 it hides
    // the base's 10 degrees, and at 0 it leaves them untouched.
    a.SetLayerWeight(1, 1.0f);
    W().Step(FRAME);
    EXPECT_NEAR(Degrees(spine->LocalRotation()), 50.0f, 0.05f);
    EXPECT_EQ(a.GetLayerWeight(1), 1.0f);
    a.SetLayerWeight(1, 0.0f);
    W().Step(FRAME);
    EXPECT_NEAR(Degrees(spine->LocalRotation()), 10.0f, 0.05f);
}

} // namespace
