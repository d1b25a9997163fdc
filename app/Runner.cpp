#include "app/Runner.h"

#include "app/Checker.h"
#include "app/Clocks.h"
#include "app/FrameStats.h"
#include "app/InputScript.h"
#include "app/RunEventBridge.h"
#include "app/RunSummary.h"
#include "app/TraceWriter.h"
#include "engine/ads/LocalAdService.h"
#include "engine/ads/LocalAdSettings.h"
#include "engine/anim/AnimAssets.h"
#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioAssetLoader.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/camera/Camera.h" // CameraRegistry.h needs the complete type
#include "engine/camera/CameraRegistry.h"
#include "engine/camera/CameraTypes.h"
#include "engine/core/PlatformIdentity.h"
#include "engine/core/World.h"
#include "engine/graphics/GraphicsTypes.h"
#include "engine/graphics/RendererVisibility.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/pointer/ScenePointerDispatcher.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/rig/RigTypes.h"
#include "engine/scene/EngineTypes.h"
#include "engine/scene/ResourceLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Schema.h"
#include "engine/ui/PointerDispatcher.h"
#include "engine/ui/UiTypes.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>

namespace app {

namespace {

/// Exit code of a run that could not do its work (the scene did not load, the screenshot was not written).
constexpr int FAILURE_EXIT = 1;
/// Longest real frame time a windowed frame steps by: a stall (a dragged window, a debugger) is not one huge step.
constexpr float MAX_WINDOW_FRAME_SECONDS = 0.25f;

using Clock = std::chrono::steady_clock;

double SecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

/// Prints one line on `err`: "sniper: " and the message (an error, a notice). Messages quote input (names, paths,
/// values, lines of files), so control characters are escaped: nothing the user typed can start a line of its own.
void PrintLine(std::ostream& err, std::string_view message) {
    err << "sniper: " << eng::EscapeControls(message) << '\n';
}

} // namespace

int Runner::Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ParseResult parsed = ParseOptions(args);
    if (!parsed.options) {
        std::string_view message = parsed.error;
        if (message.starts_with("sniper: ")) message.remove_prefix(8);
        PrintLine(err, message);
        return USAGE_EXIT;
    }
    return Run(*parsed.options, out, err);
}

void Runner::RegisterTypes() const {
    eng::RegisterEngineTypes();
    eng::RegisterCameraTypes();
    eng::RegisterGraphicsTypes();
    eng::RegisterUiTypes();
    eng::RegisterAudioTypes();
    eng::RegisterAnimTypes();
    eng::RegisterPhysicsTypes();
    eng::rig::RegisterRigTypes();
    eng::nav::RegisterNavTypes();
    for (const auto& r : registrars_)
        r();
}

int Runner::Run(const Options& options, std::ostream& out, std::ostream& err) {
    switch (options.command) {
    case Command::Help:
        out << HelpText();
        return 0;
    case Command::Schema:
        RegisterTypes();
        out << eng::SceneSchema().dump(2) << '\n';
        return 0;
    case Command::Check: {
        RegisterTypes();
        eng::ResourceLoader resources;
        eng::RegisterAudioAssetLoader(resources);
        eng::RegisterAnimAssetLoaders(resources);
        return RunCheck(options.checkPaths, resources, out, err);
    }
    case Command::Run:
        break;
    }
    return RunGame(options, out, err);
}

int Runner::RunGame(const Options& options, std::ostream& out, std::ostream& err) {
    // Everything that can be refused is read before the run starts.
    std::optional<InputScript> script;
    if (options.input) {
        std::string error;
        script = InputScript::Load(*options.input, error);
        if (!script) {
            PrintLine(err, error);
            return USAGE_EXIT;
        }
    }
    std::ofstream traceFile;
    std::ostream* traceOut = nullptr;
    if (options.trace) {
        if (*options.trace == "-") {
            traceOut = &out;
        } else {
            traceFile.open(*options.trace, std::ios::binary | std::ios::trunc);
            if (!traceFile) {
                PrintLine(err, fmt::format("--trace: cannot write '{}'", *options.trace));
                return USAGE_EXIT;
            }
            traceOut = &traceFile;
        }
    }

    // The window opens before the World: the World and its services go first at the end.
    std::unique_ptr<Frontend> frontend = makeFrontend_ ? makeFrontend_() : nullptr;
    bool windowed = false;
    if (!options.headless) {
        std::string why;
        if (!frontend)
            why = "no window support in this build";
        else if (frontend->OpenWindow(options.width, options.height, why))
            windowed = true;
        if (!windowed) PrintLine(err, fmt::format("{}; running headless", why.empty() ? "no window" : why));
    }

    // Declared in the order they depend on each other, so they go away in reverse: the trace first.
    eng::World world;
    if (traceOut == &out) world.GetLog().SetEcho(false);
    std::optional<TraceWriter> trace;
    if (traceOut) {
        trace.emplace(*traceOut);
        trace->Attach(world);
    }
    std::optional<RunSummary> summary;
    if (!windowed) summary.emplace(world, summaryCounts_);
    eng::Screen screen{options.width, options.height};
    world.SetService<eng::Screen>(&screen);
    eng::Input input(world);
    eng::PointerDispatcher pointers(world);
    eng::CameraRegistry cameras(world);
    eng::PhysicsWorld physics(world);
    // After the UI's dispatcher and physics: widgets take pointers first, the scene gets the rest.
    eng::ScenePointerDispatcher scenePointers(world);
    eng::RendererVisibility visibility(world);
    eng::AudioSystem audio(world);
    eng::ResourceLoader resources;
    eng::RegisterAudioAssetLoader(resources);
    eng::RegisterAnimAssetLoaders(resources);
    world.SetService<eng::ResourceLoader>(&resources);
    eng::SceneManager scenes(world, resources);

    std::optional<std::filesystem::path> dataDir = options.dataDir;
    if (!dataDir) dataDir = DefaultDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    std::unique_ptr<eng::PreferenceStore> prefs;
    if (dataDir) {
        prefs = eng::PreferenceStore::Open(*dataDir / "prefs.sqlite3", world.GetLog());
    } else {
        world.GetLog().Warning("No data folder (neither XDG_DATA_HOME nor HOME is set): preferences are kept in "
                               "memory only");
        prefs = eng::PreferenceStore::InMemory(world.GetLog());
    }
    world.SetService<eng::PreferenceStore>(prefs.get());
    RunEventBridge bridge(world, &scenes, prefs.get());

    // Saves are dated by the World's clock: the device's, or one that starts at --now and goes on with the run.
    std::unique_ptr<eng::LocalClock> clock;
    if (options.now)
        clock = std::make_unique<RunClock>(*options.now, world.GetTime());
    else
        clock = std::make_unique<SystemClock>();
    world.SetService<eng::LocalClock>(clock.get());

    eng::PlatformIdentity platform{options.platform == "ios", options.platform != "desktop"};
    world.SetService<eng::PlatformIdentity>(&platform);
    // Bad ad settings stop the run before its first frame; the reader has logged each error with its place.
    const std::optional<eng::LocalAdSettings> adSettings =
        eng::ReadLocalAdSettings(resources, eng::LocalAdSettings::RESOURCE_PATH, world.GetLog());
    std::optional<eng::LocalAdService> ads;
    if (adSettings) {
        ads.emplace(world, *adSettings);
        if (trace)
            trace->Follow(ads->activity, [&trace](const eng::AdActivity& a) {
                nlohmann::ordered_json fields{{"op", a.operation}, {"step", a.step}};
                fields["placement"] =
                    a.placementId.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(a.placementId);
                fields["outcome"] =
                    a.outcome.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(a.outcome);
                if (!a.delivered) fields["delivered"] = false;
                trace->Write("ad", std::move(fields));
            });
    }

    RegisterTypes();
    if (options.seed) world.SetSeed(*options.seed);
    // After the scene manager's hooks, so the poses of a frame are those after its scene loads.
    if (trace) trace->Watch(options.watch);
    // A trace that cannot be written ends the run at the end of the frame it failed in.
    auto traceFailed = [&] { return trace && trace->Failed(); };
    for (const auto& setup : setups_)
        setup(world, trace ? &*trace : nullptr);
    // Before the scene loads, so the UI lays out for the window's real size and sounds go to the device.
    if (windowed) frontend->Attach(world, input, audio, screen);

    const bool loaded =
        adSettings && (IsScenePath(options.scene) ? scenes.LoadSceneFile(options.scene, eng::LoadSceneMode::Single)
                                                  : scenes.LoadScene(options.scene, eng::LoadSceneMode::Single));
    int code = 0;
    if (!adSettings) {
        PrintLine(err, fmt::format("the ad settings '{}.json' couldn't be read", eng::LocalAdSettings::RESOURCE_PATH));
        code = FAILURE_EXIT;
    } else if (!loaded) {
        PrintLine(err, fmt::format("scene '{}' couldn't be loaded", options.scene));
        code = FAILURE_EXIT;
    } else {
        for (const auto& hook : afterLoad_)
            hook(world);
    }
    for (const auto& [name, value] : options.sets) {
        if (code != 0) break;
        std::string error;
        if (!setVariable_ || !setVariable_(name, value, error)) {
            PrintLine(err, fmt::format("--set {}: {}", name, error.empty() ? "unknown global variable" : error));
            code = USAGE_EXIT;
        }
    }
    if (code == 0 && trace) trace->SampleWatches();
    if (traceFailed()) code = USAGE_EXIT;

    std::optional<InputScriptPlayer> player;
    if (code == 0 && script) player.emplace(world, input, std::move(*script));
    std::optional<Bot> bot;
    if (code == 0 && options.bot) bot.emplace(world, input, options.seed.value_or(0), botTargets_);
    // Only when asked: the histogram is small, but it is not needed otherwise.
    std::optional<FrameStats> stats;
    if (options.fps) stats.emplace();
    const Clock::time_point started = Clock::now();
    Clock::time_point previous = started;
    for (std::int64_t frame = 1; code == 0 && frame <= options.frames && !world.HasQuit() && !(bot && bot->Finished());
         ++frame) {
        const Clock::time_point begin = stats || windowed ? Clock::now() : started;
        if (windowed) {
            if (!frontend->PollEvents()) break;
            // A window steps by the real time since the last frame began; the first frame has none behind it.
            float dt = options.dt;
            if (frame > 1) {
                const auto real = static_cast<float>(SecondsBetween(previous, begin));
                dt = real < MAX_WINDOW_FRAME_SECONDS ? real : MAX_WINDOW_FRAME_SECONDS;
            }
            previous = begin;
            world.Step(dt);
            frontend->Present(world);
        } else {
            world.Step(options.dt);
        }
        if (stats) stats->Add(SecondsBetween(begin, Clock::now()));
        if (traceFailed()) code = USAGE_EXIT;
    }
    const double elapsed = SecondsBetween(started, Clock::now());

    if (code == 0 && options.screenshot) {
        std::string error = "this build cannot render";
        if (!frontend || !frontend->Screenshot(world, screen.width, screen.height, *options.screenshot, error)) {
            PrintLine(err, fmt::format("--screenshot: {}", error));
            code = FAILURE_EXIT;
        }
    }
    world.Quit();
    if (traceFailed()) {
        const std::string where =
            traceOut == &out ? std::string("to standard output") : fmt::format("'{}'", *options.trace);
        const std::string& why = trace->FailureReason();
        PrintLine(err, fmt::format("--trace: cannot write {}{}{}", where, why.empty() ? "" : ": ", why));
        code = USAGE_EXIT;
    }
    if (summary && code == 0)
        PrintLine(err, summary->Line({IsScenePath(options.scene) ? std::filesystem::path(options.scene).stem().string()
                                                                 : options.scene,
                                      trace.has_value(), options.headless}));
    if (stats) err << stats->Summary(elapsed) << '\n';

    player.reset();
    if (windowed) frontend->Detach();
    if (trace) trace->Detach();
    ads.reset();
    world.SetService<eng::PlatformIdentity>(nullptr);
    world.SetService<eng::LocalClock>(nullptr);
    world.SetService<eng::PreferenceStore>(nullptr);
    world.SetService<eng::ResourceLoader>(nullptr);
    world.SetService<eng::Screen>(nullptr);
    return code;
}

} // namespace app
