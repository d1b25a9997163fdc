// One frame of character animation, per character: the animator of a humanoid evaluates a graph shaped as a
// character's (the shipped locomotion controller between a walk and a run, behind the one-input mixers of a state
// and a gesture section, a wave on the upper body at half weight on a layer mixer), writes the bones, runs its IK
// pass with the look-at, both feet and a hand set by a listener, and delivers its step events. The peer samples
// the walk clip and writes the same bones by hand, nothing else: the floor of moving a skeleton at all. Both run
// whole frames of a World holding 1 to 64 characters; "per character" is the frame over the count, and
// "allocs/frame" must stay 0 once running. Goal: at most 5 us per character.
#include "bench/support/AllocCounter.h"
#include "bench/support/RatioReporter.h"
#include "engine/anim/AnimAssets.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationGraph.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AvatarMask.h"
#include "engine/anim/Humanoid.h"
#include "engine/anim/Pose.h"
#include "engine/core/World.h"
#include "engine/scene/ResourceLoader.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t COUNTS[] = {1, 16, 64};
constexpr float FRAME = 1.0f / 60.0f;
constexpr std::int32_t IK_LEFT_FOOT = eng::StringToHash("IK_leftFoot");
constexpr std::int32_t IK_RIGHT_FOOT = eng::StringToHash("IK_rightFoot");

struct Content {
    Content() {
        eng::RegisterAnimAssetLoaders(resources);
        std::vector<std::string> errors;
        locomotion = eng::AnimatorController::Load(resources, "anim/controllers/Locomotion", errors);
        walk = eng::AnimationClip::Load(resources, "anim/clips/Walk", errors);
        wave = eng::AnimationClip::Load(resources, "anim/clips/Wave", errors);
        upperBody = eng::AvatarMask::Load(resources, "anim/masks/UpperBody", errors);
        for (const std::string& e : errors)
            std::fprintf(stderr, "%s\n", e.c_str());
    }
    bool Ok() const { return locomotion && walk && wave && upperBody; }

    eng::ResourceLoader resources{"content"};
    std::shared_ptr<eng::AnimatorController> locomotion;
    std::shared_ptr<eng::AnimationClip> walk, wave;
    std::shared_ptr<eng::AvatarMask> upperBody;
};

const Content& Assets() {
    static const Content content;
    return content;
}

eng::SceneObject& Humanoid(eng::World& world, int i) {
    eng::SceneObject& o = world.CreateObject("Character" + std::to_string(i));
    o.GetTransform().SetPosition({static_cast<float>(i % 8), 0.0f, static_cast<float>(i / 8)});
    o.AddComponent<eng::Humanoid>(1.8f);
    return o;
}

/// A character's graph: controller -> states in -> states out -> gestures in -> gesture layer -> gestures out.
std::shared_ptr<eng::AnimationGraph> CharacterGraph(eng::World& world, eng::Animator& animator) {
    const Content& c = Assets();
    auto graph = eng::AnimationGraph::Create(world, "Character Graph");
    eng::AnimNode chain = graph->AddController(c.locomotion);
    for (int i = 0; i < 3; ++i) {
        const eng::AnimNode mixer = graph->AddMixer(1);
        mixer.ConnectInput(0, chain, 1.0f);
        chain = mixer;
    }
    const eng::AnimNode gesture = graph->AddLayerMixer(2);
    gesture.ConnectInput(0, chain, 1.0f);
    const eng::AnimNode wave = graph->AddClip(c.wave);
    wave.SetDuration(1e9);
    gesture.ConnectInput(1, wave, 0.5f);
    gesture.SetInputMask(1, c.upperBody);
    const eng::AnimNode out = graph->AddMixer(1);
    out.ConnectInput(0, gesture, 1.0f);
    graph->SetOutput(animator, out);
    graph->Play();
    return graph;
}

void BM_CharacterAnimation(benchmark::State& state) {
    if (!Assets().Ok()) {
        state.SkipWithError("the animation content did not load");
        return;
    }
    eng::World world;
    world.GetLog().SetEcho(false);
    std::vector<std::shared_ptr<eng::AnimationGraph>> graphs;
    const int count = static_cast<int>(state.range(0));
    int steps = 0;
    for (int i = 0; i < count; ++i) {
        eng::SceneObject& o = Humanoid(world, i);
        auto& animator = o.AddComponent<eng::Animator>();
        animator.SetFloat("Movement", 0.75f);
        graphs.push_back(CharacterGraph(world, animator));
        animator.ikPass.Add([&animator](int) {
            using G = eng::AvatarIKGoal;
            animator.SetLookAtPosition(animator.GetTransform().Position() + eng::Vector3{1.0f, 1.7f, 4.0f});
            animator.SetLookAtWeight(0.8f);
            for (const G foot : {G::LeftFoot, G::RightFoot}) {
                animator.SetIKPosition(foot, animator.GetIKPosition(foot) + eng::Vector3{0.0f, 0.05f, 0.0f});
                animator.SetIKPositionWeight(foot,
                                             animator.GetFloat(foot == G::LeftFoot ? IK_LEFT_FOOT : IK_RIGHT_FOOT));
                animator.SetIKRotationWeight(foot, 0.5f);
            }
            animator.SetIKPosition(G::RightHand, animator.GetTransform().Position() + eng::Vector3{0.3f, 1.2f, 0.4f});
            animator.SetIKPositionWeight(G::RightHand, 1.0f);
        });
        for (const char* step : {"Event_LeftStep", "Event_RightStep"})
            animator.AddEventReceiver(step, [&steps](const eng::AnimationEvent& e) { steps += e.weight >= 0.4f; });
    }
    for (int i = 0; i < 120; ++i)
        world.Step(FRAME);
    const std::uint64_t allocs = bench::AllocCount();
    for (auto _ : state)
        world.Step(FRAME);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(bench::AllocCount() - allocs), benchmark::Counter::kAvgIterations);
    state.counters["per character"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(steps);
}

/// The peer: each frame, the walk sampled at the frame's time and its rotations written into the bones.
void BM_HandWrittenBones(benchmark::State& state) {
    if (!Assets().Ok()) {
        state.SkipWithError("the animation content did not load");
        return;
    }
    eng::World world;
    world.GetLog().SetEcho(false);
    const int count = static_cast<int>(state.range(0));
    std::vector<eng::Humanoid*> bodies;
    for (int i = 0; i < count; ++i)
        bodies.push_back(Humanoid(world, i).GetComponent<eng::Humanoid>());
    const eng::AnimationClip& walk = *Assets().walk;
    world.AddFrameHook(eng::FramePhase::Animation, [&] {
        eng::Pose pose;
        walk.Sample(walk.LocalTime(world.GetTime().time), pose);
        for (eng::Humanoid* h : bodies)
            for (std::size_t b = 0; b < eng::HUMAN_BONE_COUNT; ++b)
                h->Bone(static_cast<eng::HumanBone>(b))->SetLocalRotation(pose.rotations[b]);
    });
    for (int i = 0; i < 120; ++i)
        world.Step(FRAME);
    const std::uint64_t allocs = bench::AllocCount();
    for (auto _ : state)
        world.Step(FRAME);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(bench::AllocCount() - allocs), benchmark::Counter::kAvgIterations);
    state.counters["per character"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Counts(benchmark::internal::Benchmark* b) {
    for (std::int64_t n : COUNTS)
        b->Arg(n);
}

BENCHMARK(BM_CharacterAnimation)->Apply(Counts);
BENCHMARK(BM_HandWrittenBones)->Apply(Counts);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter;
    if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
    std::printf("\nratios to writing the sampled walk into the bones by hand\n");
    for (std::int64_t n : COUNTS) {
        const std::string arg = "/" + std::to_string(n);
        reporter.PrintRatio("animator + graph + IK, " + std::to_string(n) + " characters",
                            "BM_CharacterAnimation" + arg, "BM_HandWrittenBones" + arg);
    }
}
