// The look of Range at 1280 x 720 offscreen with Mesa's software OpenGL: the scene as authored (the sun's shadow
// map, the sky, fog, tone mapping and the scope's heat-distortion effect) beside the same frame with all of them
// off. BM_RangeLook gives frames per second (step and draw), the drawing's share in ms and the processor time a
// frame costs over all threads (cpu_ms: a measure of the work that a busy machine disturbs less than the clock);
// BM_RangeLookPasses the milliseconds of each pass, each ended by glFinish (which costs a little itself). Run
// from the repository root.
#include "engine/audio/AudioAssetLoader.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/core/World.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/graphics/ScreenEffectStack.h"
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

#include <sys/resource.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr float DT = 1.0f / 60.0f;

/// The services as the sniper command makes them; `lit` false switches the look's extras off.
struct Game {
    explicit Game(bool lit) {
        RegisterGameTypes();
        world.GetLog().SetEcho(false);
        world.SetService(&screen);
        eng::RegisterAudioAssetLoader(resources);
        world.SetService(&resources);
        world.SetService(prefs.get());
        loaded = scenes.LoadScene("Range");
        for (int i = 0; i < 3; ++i)
            world.Step(DT); // the level start switches the scope's effect profile on
        if (!lit) {
            if (auto* s = world.FindFirst<eng::RenderSettings>()) {
                s->sky = false;
                s->fogMode = eng::FogMode::None;
                s->shadows = false;
                s->toneMapping = eng::ToneMapping::None;
                s->ambientMode = eng::AmbientMode::Flat;
            }
            for (auto* stack : world.FindAll<eng::ScreenEffectStack>())
                stack->SetEnabled(false);
        }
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

/// One context and renderer for the whole run (shader compilation is not what is measured).
struct Gl {
    Gl() {
        context = eng::HeadlessContext::Create(error);
        if (context) renderer = eng::Renderer::Create(eng::HeadlessContext::ProcAddress, error);
    }
    ~Gl() { renderer.reset(); }
    std::string error;
    std::unique_ptr<eng::HeadlessContext> context;
    std::unique_ptr<eng::Renderer> renderer;
};

Gl& GetGl() {
    static Gl gl;
    return gl;
}

using Clock = std::chrono::steady_clock;

/// Processor seconds the process has used, all threads (llvmpipe draws on many): the work a frame costs,
/// whatever else the machine is doing.
double ProcessSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           1e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

void BM_RangeLook(benchmark::State& state) {
    Gl& gl = GetGl();
    if (!gl.renderer) return state.SkipWithError(gl.error.c_str());
    Game game(state.range(0) != 0);
    if (!game.loaded)
        return state.SkipWithError("content/scenes/Range.json did not load (run from the repository root)");
    gl.renderer->SetPassTiming(false);
    double drawSeconds = 0.0;
    const double cpu0 = ProcessSeconds();
    for (auto _ : state) {
        game.world.Step(DT);
        const auto t0 = Clock::now();
        if (!gl.renderer->RenderOffscreen(game.world, WIDTH, HEIGHT)) return state.SkipWithError("no offscreen image");
        gl.renderer->Finish();
        drawSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["draw_ms"] = 1e3 * drawSeconds / n;
    state.counters["cpu_ms"] = 1e3 * (ProcessSeconds() - cpu0) / n;
    state.SetLabel(gl.renderer->DeviceName());
}

void BM_RangeLookPasses(benchmark::State& state) {
    Gl& gl = GetGl();
    if (!gl.renderer) return state.SkipWithError(gl.error.c_str());
    Game game(state.range(0) != 0);
    if (!game.loaded)
        return state.SkipWithError("content/scenes/Range.json did not load (run from the repository root)");
    gl.renderer->SetPassTiming(true);
    eng::RenderPassTimes sum;
    for (auto _ : state) {
        game.world.Step(DT);
        if (!gl.renderer->RenderOffscreen(game.world, WIDTH, HEIGHT)) return state.SkipWithError("no offscreen image");
        gl.renderer->Finish();
        const eng::RenderPassTimes& t = gl.renderer->LastPassTimes();
        sum.shadows += t.shadows;
        sum.scene += t.scene;
        sum.effects += t.effects;
        sum.overlay += t.overlay;
        sum.ui += t.ui;
    }
    gl.renderer->SetPassTiming(false);
    const double n = static_cast<double>(state.iterations());
    state.counters["shadows_ms"] = sum.shadows / n;
    state.counters["scene_ms"] = sum.scene / n;
    state.counters["effects_ms"] = sum.effects / n;
    state.counters["overlay_ms"] = sum.overlay / n;
    state.counters["ui_ms"] = sum.ui / n;
    state.SetLabel(gl.renderer->DeviceName());
}

BENCHMARK(BM_RangeLook)->ArgName("lit")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RangeLookPasses)->ArgName("lit")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
