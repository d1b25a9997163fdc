/*
 * Exercises animation graphs built by hand: nodes are made by a graph, connected into a tree,
 * given to an animator as its output and then stepped with the world. The tests read the resulting
 * bone rotations and node times to check masks, weights, speeds, time modes and the handover
 * between a bound graph and the animator's own controller. They also pin down the life of node
 * handles, which may outlast the node they name and must then read as invalid. A small behavior
 * stands in for game code that fades a clip in and out on a layer.
 */
#include "engine/anim/AnimationGraph.h"

#include "engine/anim/AvatarMask.h"
#include "engine/anim/ControllerPlayback.h"
#include "engine/core/World.h"
#include "tests/engine/anim/AnimFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using animtest::Hold;
using animtest::MakeClip;
using eng::AnimNode;
using eng::HumanBone;
using eng::Vector3;

// Exact in binary, so times summed over many frames hit marks such as 0.25 s and 1 s without
// rounding.
constexpr float FRAME = 1.0f / 16.0f;

/// A base controller of one looping state: the left thigh forward 20 degrees, the right arm back 10.
std::shared_ptr<eng::AnimatorController> Base() {
    eng::ControllerRecord r;
    eng::ControllerRecord::Layer layer;
    layer.name = "Base";
    layer.states = {animtest::StateOf("Stand", MakeClip("Stand", 1.0f, true,
                                                        {{HumanBone::LeftUpperLeg, {{0.0f, {-20, 0, 0}}}},
                                                         {HumanBone::RightUpperArm, {{0.0f, {10, 0, 0}}}}}))};
    r.layers = {layer};
    return animtest::MakeController(r);
}

/// Plays a gesture the way a character's animation layer does: fades its layer in over `fadeIn` seconds of the
/// clip, out over the last `fadeOut`, and when the clip is done unplugs it and has it destroyed a frame later.
class Gesture final : public eng::Behavior {
public:
    // Handles, set by the test before the first step. Until `clip` is set, `OnUpdate` does
    // nothing.
    AnimNode mixer, clip;
    double fadeIn = 0.25, fadeOut = 0.25;
    // Set once the clip has been unplugged, so the handover at the end is done a single time.
    bool finished = false;
    // One entry for each update that set a weight; the update that finds the clip done adds none.
    std::vector<float> weights;

    // Runs before the frame's evaluation, so the weight set here already shows in the pose of the
    // same frame, while `clip.Time()` is still the time reached in the frame before.
    void OnUpdate() override {
        if (finished || !clip.IsValid()) return;
        if (clip.IsDone()) {
            // Unplugging comes first, so the base has the bones to itself in this very frame,
            // although the clip node lives on until the next.
            mixer.DisconnectInput(1);
            clip.DestroyNextFrame();
            finished = true;
            return;
        }
        const double t = clip.Time(), d = clip.Duration();
        double w;
        // Tested before the fade in, so in a clip too short for both fades the fade out wins. With
        // a length of 1 and fades of 0.25, a time of 0.0625 gives 0.0625 / 0.25 = 0.25, a time of
        // 0.5 gives 1, and 0.8125 gives 0.1875 / 0.25 = 0.75.
        if (d <= fadeOut + t)
            w = (d - t) / fadeOut;
        else
            w = t <= fadeIn ? t / fadeIn : 1.0;
        // A time past the duration would make the fade out negative.
        w = w < 0.0 ? 0.0 : (w > 1.0 ? 1.0 : w);
        mixer.SetInputWeight(1, static_cast<float>(w));
        weights.push_back(static_cast<float>(w));
    }
};

class AnimationGraphTest : public animtest::AnimFixture {};

TEST_F(AnimationGraphTest, AGestureOnAMaskedLayerFadesInAndOutOverTheBaseAndGoesAFrameAfterItIsDone) {
    eng::Animator& animator = Model(nullptr);
    auto graph = eng::AnimationGraph::Create(W(), "Character Graph");
    const AnimNode base = graph->AddController(Base());
    const AnimNode layers = graph->AddLayerMixer(2);
    ASSERT_TRUE(layers.ConnectInput(0, base, 1.0f));
    // The gesture raises the right arm sideways and would swing the left thigh back, but only the arm is masked in.
    const AnimNode wave = graph->AddClip(
        MakeClip("Wave", 1.0f, false,
                 {{HumanBone::RightUpperArm, {{0.0f, {0, 0, 90}}}}, {HumanBone::LeftUpperLeg, {{0.0f, {40, 0, 0}}}}}));
    // Copying a handle does not copy the node: `wave`, `clip` and later `gesture.clip` name the
    // same one.
    AnimNode clip = wave;
    // The gesture measures its fade out against this duration, and the node counts as done once
    // its time has reached it.
    clip.SetDuration(clip.Clip()->Length());
    // Connected without weight, so the layer adds nothing until the gesture raises it.
    ASSERT_TRUE(layers.ConnectInput(1, clip, 0.0f));
    layers.SetInputMask(1, std::make_shared<eng::AvatarMask>(std::initializer_list<HumanBone>{
                               HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand}));
    graph->SetOutput(animator, layers);
    graph->Play();
    auto& gesture = animator.Object().AddComponent<Gesture>();
    gesture.mixer = layers;
    gesture.clip = clip;

    eng::Transform* arm = animator.GetBoneTransform(HumanBone::RightUpperArm);
    eng::Transform* thigh = animator.GetBoneTransform(HumanBone::LeftUpperLeg);
    const eng::Quaternion armBase = eng::Quaternion::Euler(10, 0, 0);
    const eng::Quaternion armUp = eng::Quaternion::Euler(0, 0, 90);
    // The weight the layer had in each frame (set in the update from the clip's time after the last evaluation).
    const std::vector<float> expected = {0, 0.25f, 0.5f, 0.75f, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0.75f, 0.5f, 0.25f};
    // Entry i belongs to clip time i / 16: entries 0 to 3 fade in, entry 4 at 0.25 s is the first
    // at full weight, entry 12 at 0.75 s is the last, and entry 15 at 0.9375 s is down to 0.25.
    for (std::size_t frame = 0; frame < expected.size(); ++frame) {
        W().Step(FRAME);
        // Exactly one weight per step, and a stop here if not, as the next line indexes this
        // entry.
        ASSERT_EQ(gesture.weights.size(), frame + 1);
        EXPECT_FLOAT_EQ(gesture.weights[frame], expected[frame]) << "frame " << frame + 1;
        // At weight w the arm should lie w of the way from the base pose to the raised one; at 0
        // it is the base pose alone.
        const eng::Quaternion want = eng::Quaternion::Lerp(armBase, armUp, expected[frame]);
        EXPECT_LT(eng::Quaternion::Angle(arm->LocalRotation(), want), 0.01f) << "frame " << frame + 1;
        EXPECT_LT(eng::Quaternion::Angle(thigh->LocalRotation(), eng::Quaternion::Euler(-20, 0, 0)), 0.01f)
            << "the base keeps the bones outside the mask, frame " << frame + 1;
    }
    W().Step(FRAME); // frame 17: the clip has played its second; it is unplugged and its destruction asked for
    EXPECT_TRUE(gesture.finished);
    EXPECT_TRUE(clip.IsValid()) << "still there in the frame it was done";
    EXPECT_LT(eng::Quaternion::Angle(arm->LocalRotation(), armBase), 0.01f) << "the base has the arm again";
    W().Step(FRAME);
    EXPECT_FALSE(clip.IsValid()) << "destroyed a frame later";
    // The base controller and the layer mixer are left; the gesture's clip was the third node.
    EXPECT_EQ(graph->NodeCount(), 2u);
    EXPECT_TRUE(base.IsValid());
}

// Walks one small tree through connecting, refusing, disconnecting, shrinking and destroying. The
// steps build on each other: `b` starts as input 0 of `a`, and later checks rely on where the
// earlier ones left it.
TEST_F(AnimationGraphTest, ConnectionsFormATree) {
    auto graph = eng::AnimationGraph::Create(W(), "G");
    const AnimNode a = graph->AddMixer(2), b = graph->AddMixer(1),
                   c = graph->AddClip(Hold("C", 1, HumanBone::Head, {}));
    const AnimNode ctl = graph->AddController(Base());
    EXPECT_TRUE(a.ConnectInput(0, b, 0.5f));
    EXPECT_EQ(b.Output(), a);
    EXPECT_EQ(b.OutputPort(), 0);
    EXPECT_EQ(a.Input(0), b);
    EXPECT_FLOAT_EQ(a.InputWeight(0), 0.5f);

    struct Case {
        const char* what;
        AnimNode destination;
        int port;
        AnimNode source;
    };
    auto other = eng::AnimationGraph::Create(W(), "Other");
    const AnimNode foreign = other->AddMixer(1);
    // In the cases that plug something into `b`, its port 0 is in range and empty, so the refusal
    // must come from the source. The loop case would make `a` an input of `b` while `b` already
    // feeds `a`.
    for (const Case& k : {Case{"a taken port", a, 0, c}, Case{"a port out of range", a, 2, c},
                          Case{"a source that feeds another node", a, 1, b}, Case{"a loop", b, 0, a},
                          Case{"a node into itself", b, 0, b}, Case{"a node of another graph", b, 0, foreign},
                          Case{"a clip's input", c, 0, ctl}, Case{"an invalid source", b, 0, AnimNode{}}})
        EXPECT_FALSE(k.destination.ConnectInput(k.port, k.source)) << k.what;

    a.DisconnectInput(0);
    EXPECT_FALSE(b.Output().IsValid());
    EXPECT_FLOAT_EQ(a.InputWeight(0), 0.5f) << "the port keeps its weight";
    // This succeeds on the same port that the refused cases aimed at, so none of them left it
    // occupied.
    EXPECT_TRUE(b.ConnectInput(0, c, 1.0f));
    EXPECT_TRUE(a.ConnectInput(1, b, 1.0f));
    // Leaves port 0 alone; `b` was just plugged into port 1, which goes away.
    a.SetInputCount(1);
    EXPECT_FALSE(b.Output().IsValid()) << "a dropped port is disconnected";

    // At this point `c` feeds `b`, so the node is destroyed while it has an input.
    b.Destroy();
    EXPECT_FALSE(b.IsValid());
    EXPECT_TRUE(c.IsValid()) << "destroying a node leaves its inputs";
    EXPECT_FALSE(c.Output().IsValid());
    EXPECT_EQ(b.InputCount(), 0) << "an invalid handle reads as nothing";
    const AnimNode reused = graph->AddMixer(1);
    EXPECT_FALSE(b.IsValid()) << "a slot used again does not revive an old handle";
    EXPECT_TRUE(reused.IsValid());

    graph->Destroy();
    EXPECT_FALSE(graph->IsValid());
    EXPECT_FALSE(a.IsValid());
    // A destroyed graph can still be asked for a node; it answers with an invalid handle.
    EXPECT_FALSE(graph->AddMixer(1).IsValid());
}

// The animator's controller holds the thigh at 20 degrees and the graph's clip at 70, so the angle
// alone tells which of the two is driving the bone.
TEST_F(AnimationGraphTest, ABoundGraphReplacesTheAnimatorsOwnUntilItIsDestroyed) {
    eng::Animator& animator = Model(Base());
    eng::Transform* thigh = animator.GetBoneTransform(HumanBone::LeftUpperLeg);
    W().Step(FRAME);
    EXPECT_NEAR(Degrees(thigh->LocalRotation()), 20.0f, 1e-3f);
    EXPECT_FALSE(animator.HasBoundGraph());

    auto graph = eng::AnimationGraph::Create(W(), "G");
    const AnimNode clip = graph->AddClip(Hold("Kick", 1, HumanBone::LeftUpperLeg, {-70, 0, 0}));
    graph->SetOutput(animator, clip);
    // The graph is the animator's output already but has not been started, so the thigh must stay
    // where it was.
    W().Step(FRAME);
    EXPECT_NEAR(Degrees(thigh->LocalRotation()), 20.0f, 1e-3f) << "a stopped graph moves nothing";
    graph->Play();
    W().Step(FRAME);
    EXPECT_NEAR(Degrees(thigh->LocalRotation()), 70.0f, 1e-3f);
    EXPECT_TRUE(animator.HasBoundGraph());
    EXPECT_EQ(animator.Playback(), nullptr) << "its own controller no longer runs";
    // One frame, not two: the step taken while the graph was stopped did not move the clip's time.
    EXPECT_NEAR(clip.Time(), FRAME, 1e-9);

    graph->SetTimeMode(eng::AnimTimeMode::UnscaledGameTime);
    // With the game's time scale at 0, scaled time would add nothing; the clip must still gain a
    // frame in the next step.
    W().SetTimeScale(0.0f);
    W().Step(FRAME);
    EXPECT_NEAR(clip.Time(), 2 * FRAME, 1e-9) << "on real time while the game stands";
    W().SetTimeScale(1.0f);

    graph->Destroy();
    // The step is needed before checking: this is the frame in which the animator's own controller
    // poses the bones again.
    W().Step(FRAME);
    EXPECT_FALSE(animator.HasBoundGraph());
    EXPECT_NE(animator.Playback(), nullptr);
    EXPECT_NEAR(Degrees(thigh->LocalRotation()), 20.0f, 1e-3f) << "its own controller again";
}

TEST_F(AnimationGraphTest, SpeedsMultiplyDownTheTreeAndEmptyWeightFillsWithTheRestPose) {
    eng::Animator& animator = Model(nullptr);
    auto graph = eng::AnimationGraph::Create(W(), "G");
    AnimNode mixer = graph->AddMixer(1);
    AnimNode clip = graph->AddClip(Hold("Bow", 1, HumanBone::Spine, {40, 0, 0}));
    ASSERT_TRUE(mixer.ConnectInput(0, clip, 0.5f));
    // A node runs at its own speed times that of the nodes above it: the mixer at 2, the clip at 2
    // * 0.5 = 1. After 4 frames the mixer has therefore moved 8 frames' worth of time and the clip
    // 4.
    mixer.SetSpeed(2.0);
    clip.SetSpeed(0.5);
    graph->SetOutput(animator, mixer);
    graph->Play();
    Frames(4, FRAME);
    EXPECT_NEAR(clip.Time(), 4 * FRAME, 1e-9);
    EXPECT_NEAR(mixer.Time(), 8 * FRAME, 1e-9);
    // The one input has weight 0.5 and the missing half comes from the rest pose, so 40 degrees
    // become 20.
    EXPECT_NEAR(Degrees(animator.GetBoneTransform(HumanBone::Spine)->LocalRotation()), 20.0f, 1e-2f)
        << "half the clip, half the rest pose";
    clip.SetTime(0.0);
    EXPECT_EQ(clip.Time(), 0.0);
    clip.SetDuration(0.5);
    // At a combined speed of 1, 8 frames are 0.5 s, just the new duration: a clip is done on
    // reaching its end, not first on passing it.
    Frames(8, FRAME);
    EXPECT_TRUE(clip.IsDone());
}

} // namespace
