// The heaviest level (Level_7: four zombies, two buildings, the kill camera) played headless by the bot through
// the input path, as `sniper --headless --bot` plays it: CPU per frame with its median and 99th percentile, and
// heap allocations per steady frame (frames without a scene load). When the bot wins, the level loads again.
// Run from the repository root (the content folder is read from there).
#include "app/Bot.h"
#include "app/RunEventBridge.h"
#include "engine/ads/LocalAdService.h"
#include "engine/ads/LocalAdSettings.h"
#include "engine/audio/AudioAssetLoader.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/core/RunEvents.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/pointer/ScenePointerDispatcher.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/ResourceLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/PointerDispatcher.h"
#include "game/RegisterGameTypes.h"
#include "game/enemies/LiveZombies.h"

#include "bench/support/AllocCounter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr float DT = 1.0f / 60.0f;
constexpr const char* LEVEL = "Level_7";

std::vector<app::BotTarget> Zombies(eng::World& world) {
    std::vector<app::BotTarget> out;
    for (const ZombieAim& z : LiveZombies(world))
        out.push_back({z.point, z.radius});
    return out;
}

/// The services as the sniper command makes them, in the order they depend on each other.
struct Game {
    Game() {
        RegisterGameTypes();
        world.GetLog().SetEcho(false);
        world.SetService(&screen);
        eng::RegisterAudioAssetLoader(resources);
        world.SetService(&resources);
        world.SetService(prefs.get());
        const auto settings = eng::ReadLocalAdSettings(resources, eng::LocalAdSettings::RESOURCE_PATH, world.GetLog());
        if (settings) ads = std::make_unique<eng::LocalAdService>(world, *settings);
        loads = world.Events().sceneLoaded.Add([this](eng::Scene&, eng::LoadSceneMode) { ++sceneLoads; });
        loaded = ads && scenes.LoadScene(LEVEL);
    }
    ~Game() {
        world.Events().sceneLoaded.Remove(loads);
        world.SetService<eng::PreferenceStore>(nullptr);
        world.SetService<eng::ResourceLoader>(nullptr);
        world.SetService<eng::Screen>(nullptr);
    }
    eng::World world;
    eng::Screen screen{1280, 720};
    eng::Input input{world};
    eng::PointerDispatcher pointers{world};
    eng::ScenePointerDispatcher scenePointers{world};
    eng::CameraRegistry cameras{world};
    eng::PhysicsWorld physics{world};
    eng::AudioSystem audio{world};
    eng::ResourceLoader resources;
    std::unique_ptr<eng::PreferenceStore> prefs = eng::PreferenceStore::InMemory(world.GetLog());
    eng::SceneManager scenes{world, resources};
    app::RunEventBridge bridge{world, &scenes, prefs.get()};
    std::unique_ptr<eng::LocalAdService> ads;
    std::optional<app::Bot> bot{std::in_place, world, input, 1, &Zombies};
    int shots = 0;
    int loads = 0;
    int sceneLoads = 0;
    bool loaded = false;
};

using Clock = std::chrono::steady_clock;

void BM_HeaviestLevelWithTheBot(benchmark::State& state) {
    Game game;
    if (!game.loaded)
        return state.SkipWithError("content/scenes/Level_7.json did not load (run from the repository root)");
    std::vector<double> frames;
    frames.reserve(1 << 16);
    std::uint64_t steadyAllocs = 0, steadyFrames = 0;
    for (auto _ : state) {
        const int loadsBefore = game.sceneLoads;
        const std::uint64_t allocsBefore = bench::AllocCount();
        const auto t0 = Clock::now();
        game.world.Step(DT);
        const auto t1 = Clock::now();
        if (game.sceneLoads == loadsBefore) {
            steadyAllocs += bench::AllocCount() - allocsBefore;
            ++steadyFrames;
            frames.push_back(std::chrono::duration<double>(t1 - t0).count());
        }
        // Won: play the level again (Level_8 is the congratulations screen).
        if (game.scenes.ActiveSceneName() != LEVEL) {
            game.shots += game.bot->Shots();
            game.bot.emplace(game.world, game.input, 1, &Zombies);
            game.prefs->SetFloat("last-level", 7.0f); // the level screen offers level 7 again, not the congratulations
            (void)game.scenes.LoadScene(LEVEL);
        }
    }
    if (frames.empty()) return;
    std::sort(frames.begin(), frames.end());
    const double p50 = frames[frames.size() / 2];
    const double p99 = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    state.counters["p50_ms"] = 1e3 * p50;
    state.counters["p99_ms"] = 1e3 * p99;
    state.counters["p99_over_p50"] = p50 > 0 ? p99 / p50 : 0.0;
    state.counters["allocs_per_steady_frame"] =
        steadyFrames ? static_cast<double>(steadyAllocs) / static_cast<double>(steadyFrames) : 0.0;
    state.counters["shots"] = game.shots + game.bot->Shots();
}

BENCHMARK(BM_HeaviestLevelWithTheBot)->Unit(benchmark::kMicrosecond)->Iterations(20000);

} // namespace

BENCHMARK_MAIN();
