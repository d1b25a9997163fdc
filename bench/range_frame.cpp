// The game's own Range scene, loaded from content/ with every service the game uses, stepped and drawn at
// 1280 x 720 offscreen with Mesa's software OpenGL: frames per second, with the simulation's share of the frame
// reported separately. Run from the repository root (the content folder is read from there).
#include "engine/audio/AudioAssetLoader.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ResourceLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/PointerDispatcher.h"
#include "game/RegisterGameTypes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr float DT = 1.0f / 60.0f;

/// The services as the sniper command makes them, in the order they depend on each other.
struct Game {
    Game() {
        RegisterGameTypes();
        world.GetLog().SetEcho(false);
        world.SetService(&screen);
        eng::RegisterAudioAssetLoader(resources);
        world.SetService(&resources);
        world.SetService(prefs.get());
        loaded = scenes.LoadScene("Range");
        for (int i = 0; i < 3; ++i)
            world.Step(DT);
    }
    ~Game() {
        world.SetService<eng::PreferenceStore>(nullptr);
        world.SetService<eng::ResourceLoader>(nullptr);
        world.SetService<eng::Screen>(nullptr);
    }
    eng::World world;
    eng::Screen screen{WIDTH, HEIGHT};
    eng::Input input{world};
    eng::PointerDispatcher pointers{world};
    eng::CameraRegistry cameras{world};
    eng::PhysicsWorld physics{world};
    eng::AudioSystem audio{world};
    eng::ResourceLoader resources;
    std::unique_ptr<eng::PreferenceStore> prefs = eng::PreferenceStore::InMemory(world.GetLog());
    eng::SceneManager scenes{world, resources};
    bool loaded = false;
};

using Clock = std::chrono::steady_clock;

void BM_RangeFrame(benchmark::State& state) {
    std::string error;
    auto context = eng::HeadlessContext::Create(error);
    if (!context) return state.SkipWithError(error.c_str());
    auto renderer = eng::Renderer::Create(eng::HeadlessContext::ProcAddress, error);
    if (!renderer) return state.SkipWithError(error.c_str());
    Game game;
    if (!game.loaded)
        return state.SkipWithError("content/scenes/Range.json did not load (run from the repository root)");
    double stepSeconds = 0.0, drawSeconds = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        game.world.Step(DT);
        const auto t1 = Clock::now();
        if (!renderer->RenderOffscreen(game.world, WIDTH, HEIGHT)) return state.SkipWithError("no offscreen image");
        renderer->Finish();
        const auto t2 = Clock::now();
        stepSeconds += std::chrono::duration<double>(t1 - t0).count();
        drawSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["step_ms"] = 1e3 * stepSeconds / n;
    state.counters["draw_ms"] = 1e3 * drawSeconds / n;
    state.counters["step_share"] = stepSeconds / (stepSeconds + drawSeconds);
    state.SetLabel(renderer->DeviceName());
}

BENCHMARK(BM_RangeFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
