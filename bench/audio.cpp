#include "bench/support/AllocCounter.h"
#include "bench/support/RatioReporter.h"

#include "framework/audio/AudioManager.h"
#include "framework/audio/RegisterAudioTypes.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>

namespace {

constexpr int PLAYS = 100; // per iteration, so the allocation counter is read rarely

/// Hears nothing, so what is measured is the choice of a source and the play itself.
class QuietBackend final : public eng::AudioBackend {
public:
    void OnVoiceEvent(eng::AudioEventKind, const eng::Voice&, const eng::AudioSource&) override {}
    void OnFrame(std::span<const eng::Voice>, const eng::ListenerPose&) override {}
};

void Report(benchmark::State& state, std::uint64_t allocs) {
    const double plays = static_cast<double>(state.iterations()) * PLAYS;
    state.counters["allocs_per_play"] = static_cast<double>(allocs) / plays;
    state.SetItemsProcessed(state.iterations() * PLAYS);
}

/// The manager: each play takes the next flat source of the pool, restarting what it played.
void BM_ManagerPlaySound2D(benchmark::State& state) {
    eng::World world;
    world.GetLog().SetEcho(false);
    eng::AudioSystem audio(world);
    audio.SetBackend(std::make_unique<QuietBackend>());
    Tavrin::RegisterAudioTypes();
    Tavrin::Audio::AudioManager& manager = *Tavrin::Audio::AudioManager::Instance();
    const auto clip = eng::AudioClip::Make("shot", 1000, 1000, 1);
    for (int i = 0; i < Tavrin::Audio::AudioManager::MAX_SOUND_SOURCES; ++i)
        manager.PlaySound2D(clip, 0.0f, 1.0f, "Sound");
    std::uint64_t allocs = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocCount();
        for (int i = 0; i < PLAYS; ++i)
            manager.PlaySound2D(clip, 0.0f, 1.0f, "Sound");
        allocs += bench::AllocCount() - before;
        benchmark::ClobberMemory();
    }
    Report(state, allocs);
}
BENCHMARK(BM_ManagerPlaySound2D);

/// Peer: the same number of engine sources, played in turn by hand.
void BM_SourcesPlayedInTurn(benchmark::State& state) {
    eng::World world;
    world.GetLog().SetEcho(false);
    eng::AudioSystem audio(world);
    audio.SetBackend(std::make_unique<QuietBackend>());
    const auto clip = eng::AudioClip::Make("shot", 1000, 1000, 1);
    std::vector<eng::AudioSource*> sources;
    for (int i = 0; i < Tavrin::Audio::AudioManager::MAX_SOUND_SOURCES; ++i) {
        auto& source = world.CreateObject("source").AddComponent<eng::AudioSource>();
        source.playOnAwake = false;
        source.clip.asset = clip;
        source.Play();
        sources.push_back(&source);
    }
    std::size_t next = 0;
    std::uint64_t allocs = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocCount();
        for (int i = 0; i < PLAYS; ++i) {
            eng::AudioSource& source = *sources[next];
            next = next + 1 < sources.size() ? next + 1 : 0;
            source.clip.asset = clip;
            source.Play();
            source.volume = 1.0f;
        }
        allocs += bench::AllocCount() - before;
        benchmark::ClobberMemory();
    }
    Report(state, allocs);
}
BENCHMARK(BM_SourcesPlayedInTurn);

} // namespace

// Besides Google Benchmark's own output, prints the manager's time per play as a ratio of playing the sources
// by hand (goal: <= 1.5); allocs_per_play of the manager should be 0.
int main(int argc, char** argv) {
    bench::RatioReporter reporter;
    if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
    const double manager = reporter.Time("BM_ManagerPlaySound2D");
    const double peer = reporter.Time("BM_SourcesPlayedInTurn");
    if (manager > 0.0 && peer > 0.0) std::printf("ratio_manager_vs_sources: %.2f\n", manager / peer);
    return 0;
}
