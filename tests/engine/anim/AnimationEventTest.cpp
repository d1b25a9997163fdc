/*
 * Checks which animation events reach an animator's receivers, how often, and with what weight.
 * Clips with events at known times are played through a blend tree, a layer mixer or a bare graph
 * output, and receivers store what they get for checking after the frames have run. The last test
 * leaves the animator out and asks a clip directly which events lie in a span of playback time.
 */
#include "engine/anim/AnimationEvent.h"

#include "engine/anim/AnimationGraph.h"
#include "engine/core/World.h"
#include "tests/engine/anim/AnimFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using animtest::FloatParameter;
using animtest::MakeClip;
using eng::AnimNode;
using eng::HumanBone;

constexpr float FRAME = 1.0f / 16.0f;

// Holds its own copies of the event's strings, so entries can be checked long after the callback
// has returned.
struct Received {
    std::string function;
    float weight;
    float time;
    float floatParameter;
    std::string clip;
};

class AnimationEventTest : public animtest::AnimFixture {
protected:
    /// A one-second step cycle with a left step at 0.25 s (its float parameter 7) and a right one at 0.75 s.
    static std::shared_ptr<eng::AnimationClip> Steps() {
        return MakeClip("Steps", 1.0f, true, {{HumanBone::Hips, {{0.0f, {}}}}}, {},
                        {{0.25f, "Event_LeftStep", 7.0f, 0, ""}, {0.75f, "Event_RightStep", 0.0f, 0, ""}});
    }
    /// A blend tree on "Speed" from a clip without events (0) to the step cycle (1).
    std::shared_ptr<eng::AnimatorController> Blend() {
        eng::ControllerRecord r;
        r.parameters = {FloatParameter("Speed")};
        eng::ControllerRecord::Layer layer;
        layer.name = "Base";
        eng::ControllerRecord::State s;
        s.name = "Move";
        s.blendTree.parameter = "Speed";
        // With the two children at 0 and 1, the value of "Speed" is itself the step cycle's share:
        // 0.39 gives it 0.39 and the silent clip 0.61.
        s.blendTree.children = {{0.0f, animtest::Ref(MakeClip("Still", 1.0f, true, {})), "", {}},
                                {1.0f, animtest::Ref(Steps()), "", {}}};
        layer.states = {s};
        r.layers = {layer};
        return animtest::MakeController(r);
    }
    // Appends to the shared `received` list, whichever animator the event came from. An event
    // without a clip is stored with an empty clip name.
    void Listen(eng::Animator& a, const char* function) {
        a.AddEventReceiver(function, [this](const eng::AnimationEvent& e) {
            received.push_back(
                {std::string(e.functionName), e.weight, e.time, e.floatParameter, e.clip ? e.clip->Name() : ""});
        });
    }
    std::vector<Received> received;
};

TEST_F(AnimationEventTest, EachEventCarriesItsClipsWeightInTheBlend) {
    struct Case {
        float speed;
        float weight; // the step cycle's share; no event when 0
    };
    for (const Case& c : {Case{0.39f, 0.39f}, Case{0.4f, 0.4f}, Case{1.0f, 1.0f}, Case{0.0f, 0.0f}}) {
        eng::Animator& a = Model(Blend());
        a.SetFloat("Speed", c.speed);
        Listen(a, "Event_LeftStep");
        // The list belongs to the fixture and outlives a single case, so it is emptied before the
        // frames of this one.
        received.clear();
        Frames(16, FRAME); // one cycle: the left step once, the right step has no receiver
        if (c.weight == 0.0f) {
            EXPECT_TRUE(received.empty()) << "a clip without weight passes no event, speed " << c.speed;
        } else {
            // Stops the test on a wrong count, since the checks below index the first entry.
            ASSERT_EQ(received.size(), 1u) << "speed " << c.speed;
            EXPECT_EQ(received[0].function, "Event_LeftStep");
            EXPECT_NEAR(received[0].weight, c.weight, 1e-6f) << "speed " << c.speed;
            EXPECT_EQ(received[0].time, 0.25f);
            EXPECT_EQ(received[0].floatParameter, 7.0f);
            EXPECT_EQ(received[0].clip, "Steps");
        }
        // Its looping clip and its receiver would otherwise stay alive, and the left step of this
        // model would be counted in the next case as well.
        W().Destroy(a.Object());
    }
}

// The step clip has full weight in itself and hangs on a layer port of weight 0.5, so its events
// should arrive with 1.0 * 0.5 = 0.5.
TEST_F(AnimationEventTest, WeightsMultiplyThroughLayersAndReceiversMayChangeTheGraph) {
    eng::Animator& a = Model(nullptr);
    auto graph = eng::AnimationGraph::Create(W(), "G");
    const AnimNode layers = graph->AddLayerMixer(2);
    const AnimNode base = graph->AddClip(MakeClip("Base", 1.0f, true, {}));
    const AnimNode steps = graph->AddClip(Steps());
    ASSERT_TRUE(layers.ConnectInput(0, base, 1.0f));
    ASSERT_TRUE(layers.ConnectInput(1, steps, 0.5f));
    graph->SetOutput(a, layers);
    graph->Play();
    a.AddEventReceiver("Event_RightStep", [&](const eng::AnimationEvent& e) {
        received.push_back({std::string(e.functionName), e.weight, e.time, 0.0f, ""});
        // Delivered once the frame's evaluation is over, so the receiver may change the graph.
        layers.SetInputWeight(1, 0.0f);
    });
    // Two cycles: the right step is due at 0.75 s and again at 1.75 s. The first delivery sets the
    // layer's weight to 0, so the second one must not arrive.
    Frames(32, FRAME);
    ASSERT_EQ(received.size(), 1u) << "the receiver took the layer's weight away after the first";
    EXPECT_FLOAT_EQ(received[0].weight, 0.5f);
}

TEST_F(AnimationEventTest, ReceiversByNameOwnerAndRemoval) {
    eng::Animator& a = Model(nullptr);
    auto graph = eng::AnimationGraph::Create(W(), "G");
    graph->SetOutput(a, graph->AddClip(Steps()));
    graph->Play();
    eng::SceneObject& listener = W().CreateObject("Listener");
    int left = 0, right = 0, owned = 0;
    // The returned id is the handle for removing this receiver later; the other two registrations
    // are not removed by id.
    const int id = a.AddEventReceiver("Event_LeftStep", [&](const eng::AnimationEvent&) { ++left; });
    a.AddEventReceiver("Event_RightStep", [&](const eng::AnimationEvent&) { ++right; });
    // Shares its event with the receiver above, which shows that one name can have several. This
    // one is tied to a component of `listener` and ends with that object.
    a.AddEventReceiver("Event_RightStep", listener.GetTransform(), [&](const eng::AnimationEvent&) { ++owned; });
    Frames(16, FRAME);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 1);
    EXPECT_EQ(owned, 1);
    a.RemoveEventReceiver(id);
    W().Destroy(listener);
    // A second cycle after one receiver was removed and the other's owner destroyed: just the
    // plain right step receiver counts on.
    Frames(16, FRAME);
    EXPECT_EQ(left, 1) << "removed";
    EXPECT_EQ(right, 2);
    EXPECT_EQ(owned, 1) << "its owner is destroyed";
}

// A window leaves out its start, unless `includeFrom` is set, and takes in its end, so adjoining
// frames neither repeat nor miss an event. Times run on past the clip's length: for the looping
// clip, 2.45 to 3.05 holds Middle at 2.5 and then Start at 3.0. A window of several cycles still
// passes each event once, in the order met from its start: from 0.1 that is Middle at 0.5, then
// Start at 1.0.
TEST_F(AnimationEventTest, PlaybackWindowsOfAClip) {
    const auto loop = MakeClip("Loop", 1.0f, true, {}, {}, {{0.0f, "Start", 0, 0, ""}, {0.5f, "Middle", 0, 0, ""}});
    const auto once = MakeClip("Once", 1.0f, false, {}, {}, {{0.0f, "Start", 0, 0, ""}, {1.0f, "End", 0, 0, ""}});
    struct Case {
        const char* what;
        // Plain pointers suffice, as `loop` and `once` own the clips until the test ends.
        const eng::AnimationClip* clip;
        double from, to;
        bool includeFrom;
        std::string fired;
    };
    for (const Case& c : {
             Case{"an event at the very start, on entering", loop.get(), 0.0, 0.1, true, "Start"},
             Case{"not again from the same start", loop.get(), 0.0, 0.1, false, ""},
             Case{"the middle", loop.get(), 0.4, 0.5, false, "Middle"},
             Case{"round the end of a cycle", loop.get(), 0.9, 1.1, false, "Start"},
             Case{"the third cycle", loop.get(), 2.45, 3.05, false, "Middle Start"},
             Case{"a frame longer than the clip: each event once", loop.get(), 0.1, 5.0, false, "Middle Start"},
             Case{"the last key of a clip that plays once", once.get(), 0.9, 1.3, false, "End"},
             Case{"past its end nothing more", once.get(), 1.3, 2.0, false, ""},
         }) {
        // The names are joined with single spaces, so one comparison covers which events fired,
        // how often and in what order.
        std::string fired;
        c.clip->ForEachEventBetween(c.from, c.to, c.includeFrom, [&](const eng::AnimationClip::Event& e) {
            fired += (fired.empty() ? "" : " ") + e.function;
        });
        EXPECT_EQ(fired, c.fired) << c.what;
    }
}

} // namespace
