// A range-like scene (ground, ten shapes, a HUD of texts) drawn at 1280 x 720 into an offscreen image with Mesa's
// software OpenGL: the whole frame against the simulation step alone and the drawing alone. The frame benchmark
// also splits its time into the step's share and the renderer's. The context is EGL's surfaceless platform, or EGL
// on the X display (Xvfb) when DISPLAY is set and surfaceless is missing.
#include "bench/support/AllocCounter.h"
#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/graphics/ShapeRenderer.h"
#include "engine/input/Screen.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// The image size is used twice, for the Screen service that the world sees and for the
// RenderOffscreen calls, so layout and drawing agree on one size.
constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
// Each step is given this fixed length whatever the real frame took, so a slow machine simulates
// the same motion per iteration as a fast one.
constexpr float DT = 1.0f / 60.0f;

/// Turns its object a little every frame, so the step has work and the shapes move.
struct Spinner : eng::Behavior {
    float degreesPerSecond = 45.0f;
    // Scaled by the frame's time, so the speed does not depend on the step length: 45 degrees per
    // second over a step of 1/60 s is a turn of 0.75 degrees.
    void OnUpdate() override { GetTransform().Rotate({0, degreesPerSecond * GetWorld().GetTime().deltaTime, 0}); }
};

/// Rewrites its text every frame, like a timer on a HUD.
struct Ticker : eng::Behavior {
    // OnUpdate uses this pointer without a check, so it must be set before the first step.
    eng::Text* text = nullptr;
    int frame = 0;
    void OnUpdate() override {
        ++frame;
        // The part after the dot counts frames within the second, 0 to 59, unpadded: frame 75
        // gives "Time 1.15". Two successive frames never share a string, so the text differs at
        // every draw that follows a step.
        text->text = "Time " + std::to_string(frame / 60) + "." + std::to_string(frame % 60);
    }
};

// Builds the whole scene in its constructor, so each benchmark function starts from the same state
// with a world of its own.
struct Range {
    Range() {
        world.GetLog().SetEcho(false);
        world.SetService(&screen);
        world.CreateObject("Settings").AddComponent<eng::RenderSettings>();
        auto& sun = world.CreateObject("Sun");
        sun.GetTransform().SetEulerAngles({50, -30, 0});
        sun.AddComponent<eng::Light>();
        Shape(eng::Shape::Plane, {0, 0, 10}, {60, 1, 60}, {0.45f, 0.5f, 0.4f, 1});
        const eng::Shape kinds[] = {eng::Shape::Box, eng::Shape::Sphere, eng::Shape::Capsule, eng::Shape::Cylinder};
        for (int i = 0; i < 10; ++i) {
            // The shapes stand two units apart from x = -9 to 9, in three rows at z = 6, 9 and 12.
            // For i = 5 that is a sphere at x = 1, z = 12.
            const float x = -9.0f + 2.0f * static_cast<float>(i);
            auto& s = Shape(kinds[i % 4], {x, 1.0f, 6.0f + static_cast<float>(i % 3) * 3.0f}, {1, 2, 1},
                            {0.2f + 0.08f * static_cast<float>(i), 0.3f, 0.9f - 0.08f * static_cast<float>(i), 1});
            // Speeds run from 20 to 110 degrees per second, so no two shapes turn in unison.
            s.Object().AddComponent<Spinner>().degreesPerSecond = 20.0f + 10.0f * static_cast<float>(i);
        }
        auto& cam = world.CreateObject("Camera");
        cam.SetTag("MainCamera");
        cam.GetTransform().SetPosition({0, 3, -8});
        cam.GetTransform().LookAt({0, 1, 8});
        cam.AddComponent<eng::Camera>();

        auto& canvasObject = world.CreateObject("Hud");
        canvasObject.AddComponent<eng::UiRect>();
        canvasObject.AddComponent<eng::Canvas>().referenceHeight = 720;
        const char* labels[] = {"Score 12500", "Ammo 5 / 20", "Wind 3.5 m/s", "Distance 412 m", "Time 0.0"};
        for (int i = 0; i < 5; ++i) {
            auto& o = world.CreateObject(labels[i]);
            o.GetTransform().SetParent(&canvasObject.GetTransform());
            auto& rect = o.AddComponent<eng::UiRect>();
            // Anchors and pivot share the upper left corner, so the offsets below are negative to
            // go down. Rows start at -20, -60 and so on to -180; with a height of 36 they leave
            // gaps of 4.
            rect.anchorMin = rect.anchorMax = rect.pivot = {0, 1};
            rect.anchoredPosition = {20, -20.0f - 40.0f * static_cast<float>(i)};
            rect.sizeDelta = {400, 36};
            auto& text = o.AddComponent<eng::Text>();
            text.text = labels[i];
            text.fontSize = 28;
            text.color = eng::Color::white;
            if (i == 4) o.AddComponent<Ticker>().text = &text;
        }
        // Three steps before any timing keep the work of the first frames out of the results.
        for (int i = 0; i < 3; ++i)
            world.Step(DT);
    }

    // Returns the component rather than the object, so the caller can still reach the object
    // through it and add a Spinner.
    eng::ShapeRenderer& Shape(eng::Shape kind, eng::Vector3 at, eng::Vector3 size, eng::Color color) {
        auto& o = world.CreateObject("Shape");
        o.GetTransform().SetPosition(at);
        auto& s = o.AddComponent<eng::ShapeRenderer>();
        s.shape = kind;
        s.size = size;
        s.color = color;
        return s;
    }

    // Declared before the world, and so destroyed after it, because the world holds a pointer to
    // it as a service.
    eng::Screen screen{WIDTH, HEIGHT};
    eng::World world;
};

/// One context and renderer for the whole run (shader compilation is not what is measured).
struct Gl {
    Gl() {
        context = eng::HeadlessContext::Create(error);
        // If either creation fails, renderer stays null and error holds the reason, so the
        // benchmarks need to test the renderer alone.
        if (context) renderer = eng::Renderer::Create(eng::HeadlessContext::ProcAddress, error);
    }
    // The renderer must go while its context still exists.
    ~Gl() { renderer.reset(); }
    std::string error;
    std::unique_ptr<eng::HeadlessContext> context;
    std::unique_ptr<eng::Renderer> renderer;
};

// Created on the first call, so a run of the step benchmark alone needs no OpenGL context.
Gl& GetGl() {
    static Gl gl;
    return gl;
}

using Clock = std::chrono::steady_clock;

void BM_Frame(benchmark::State& state) {
    Gl& gl = GetGl();
    if (!gl.renderer) return state.SkipWithError(gl.error.c_str());
    Range range;
    double stepSeconds = 0.0, drawSeconds = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        range.world.Step(DT);
        const auto t1 = Clock::now();
        if (!gl.renderer->RenderOffscreen(range.world, WIDTH, HEIGHT)) return state.SkipWithError("no offscreen image");
        // OpenGL calls may return before the drawing is done. Waiting here, before t2 is read,
        // charges that work to this frame.
        gl.renderer->Finish();
        const auto t2 = Clock::now();
        stepSeconds += std::chrono::duration<double>(t1 - t0).count();
        drawSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["step_ms"] = 1e3 * stepSeconds / n;
    state.counters["draw_ms"] = 1e3 * drawSeconds / n;
    // With a step of 1 ms and a drawing of 4 ms this is 0.2.
    state.counters["step_share"] = stepSeconds / (stepSeconds + drawSeconds);
    state.SetLabel(gl.renderer->DeviceName());
}

void BM_StepOnly(benchmark::State& state) {
    Range range;
    // Read after the scene is built, so its construction is not counted.
    const std::uint64_t allocs = bench::AllocCount();
    for (auto _ : state)
        range.world.Step(DT);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocCount() - allocs) / static_cast<double>(state.iterations());
}

// The world is not stepped inside the loop, so each iteration draws the same unchanged scene.
void BM_DrawOnly(benchmark::State& state) {
    Gl& gl = GetGl();
    if (!gl.renderer) return state.SkipWithError(gl.error.c_str());
    Range range;
    for (auto _ : state) {
        if (!gl.renderer->RenderOffscreen(range.world, WIDTH, HEIGHT)) return state.SkipWithError("no offscreen image");
        gl.renderer->Finish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Wall time, because the software renderer draws on several threads and the main thread's
// processor time would miss their work. The step benchmark below keeps the default processor time,
// which its fps is then based on too.
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StepOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
