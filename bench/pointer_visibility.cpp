// What the per-frame passes over the scene cost, against the least a pass of their kind does. A level-sized
// scene: N boxes, each with a collider and a renderer, in front of one camera, and a HUD of 24 UI images.
// - hover: the scene pointer dispatcher with a still mouse over the scene (a UI hit test, the main camera's lookup
//   and one ray a frame), against a frame that casts that one ray itself;
// - visibility: the renderer visibility pass (a world box and six planes per renderer), against a frame that only
//   lists the renderers, as the renderer's shape pass does every frame.

#include "engine/camera/Camera.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/core/World.h"
#include "engine/graphics/RendererVisibility.h"
#include "engine/graphics/ShapeRenderer.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/pointer/ScenePointerDispatcher.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerDispatcher.h"
#include "engine/ui/UiRect.h"

#include "bench/support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr float DT = 1.0f / 60.0f;

enum class Pass { Ray, Hover, ListRenderers, Visibility };

void Frame(benchmark::State& state, Pass pass) {
    eng::World world;
    world.GetLog().SetEcho(false);
    eng::Screen screen{1280, 720};
    world.SetService(&screen);
    eng::Input input(world);
    eng::PointerDispatcher ui(world);
    eng::PhysicsWorld physics(world);
    eng::CameraRegistry cameras(world);
    auto& cam = world.CreateObject("Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<eng::Camera>();

    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto& o = world.CreateObject("box" + std::to_string(i));
        // A wall of 40 x 20 boxes, then the next wall 3 further away.
        const int column = i % 40;
        const int row = (i / 40) % 20;
        const int wall = i / 800;
        o.GetTransform().SetPosition({static_cast<float>(column) - 20.0f, static_cast<float>(row) - 10.0f,
                                      20.0f + static_cast<float>(wall) * 3.0f});
        o.AddComponent<eng::BoxCollider>();
        o.AddComponent<eng::ShapeRenderer>();
    }
    auto& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<eng::UiRect>();
    canvas.AddComponent<eng::Canvas>();
    for (int i = 0; i < 24; ++i) {
        auto& o = world.CreateObject("hud" + std::to_string(i));
        o.GetTransform().SetParent(&canvas.GetTransform());
        auto& r = o.AddComponent<eng::UiRect>();
        r.anchorMin = r.anchorMax = r.pivot = {0, 0};
        r.anchoredPosition = {static_cast<float>(i % 12) * 100.0f, i < 12 ? 10.0f : 620.0f};
        r.sizeDelta = {80, 80};
        o.AddComponent<eng::Image>();
    }

    std::optional<eng::ScenePointerDispatcher> scene;
    std::optional<eng::RendererVisibility> visibility;
    if (pass == Pass::Hover) scene.emplace(world);
    if (pass == Pass::Visibility) visibility.emplace(world);
    std::size_t listed = 0;
    if (pass == Pass::Ray)
        world.AddFrameHook(eng::FramePhase::PointerUi, [&] {
            const eng::Camera* c = cam.GetComponent<eng::Camera>();
            benchmark::DoNotOptimize(physics.Raycast(c->ScreenPointToRay({640, 360, 0})));
        });
    if (pass == Pass::ListRenderers)
        world.AddFrameHook(eng::FramePhase::EndOfFrame, [&] { listed += world.FindAll<eng::ShapeRenderer>().size(); });
    input.QueueEvent(eng::InputEvent::Pointer(eng::PointerKind::Move, {640, 360}));
    world.Step(DT);
    for (auto _ : state) {
        world.Step(DT);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(listed);
    scene.reset();
    visibility.reset();
    world.SetService<eng::Screen>(nullptr);
}

/// Peer of the hover: the one ray it casts, and nothing else.
void BM_FrameRay(benchmark::State& state) {
    Frame(state, Pass::Ray);
}
BENCHMARK(BM_FrameRay)->Arg(1000)->Arg(10000);

/// Peer of the visibility: listing the enabled renderers.
void BM_FrameListRenderers(benchmark::State& state) {
    Frame(state, Pass::ListRenderers);
}
BENCHMARK(BM_FrameListRenderers)->Arg(1000)->Arg(10000);

void BM_FrameHover(benchmark::State& state) {
    Frame(state, Pass::Hover);
}
BENCHMARK(BM_FrameHover)->Arg(1000)->Arg(10000);

void BM_FrameVisibility(benchmark::State& state) {
    Frame(state, Pass::Visibility);
}
BENCHMARK(BM_FrameVisibility)->Arg(1000)->Arg(10000);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter;
    if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
    for (const char* n : {"1000", "10000"}) {
        const std::string suffix = std::string("/") + n;
        reporter.PrintRatio(std::string("hover_vs_ray") + suffix, "BM_FrameHover" + suffix, "BM_FrameRay" + suffix);
        reporter.PrintRatio(std::string("visibility_vs_list") + suffix, "BM_FrameVisibility" + suffix,
                            "BM_FrameListRenderers" + suffix);
    }
    return 0;
}
