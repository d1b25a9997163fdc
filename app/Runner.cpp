#include "app/Runner.h"

#include "app/Checker.h"
#include "app/InputScript.h"
#include "app/TraceWriter.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/EngineTypes.h"
#include "engine/scene/ResourceLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Schema.h"

#include <fmt/format.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>

namespace app {

namespace {
/// Exit code of a run that could not do its work (the scene did not load).
constexpr int kFailureExit = 1;
} // namespace

int Runner::Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ParseResult parsed = ParseOptions(args);
    if (!parsed.options) {
        err << parsed.error << '\n';
        return kUsageExit;
    }
    return Run(*parsed.options, out, err);
}

void Runner::RegisterTypes() const {
    eng::RegisterEngineTypes();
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
        return RunCheck(options.checkPaths, resources, out, err);
    }
    case Command::Run:
        break;
    }
    return RunGame(options, out, err);
}

int Runner::RunGame(const Options& options, std::ostream& out, std::ostream& err) {
    if (!options.headless) err << "sniper: no window support in this build; running headless\n";

    // Everything that can be refused is read before the run starts.
    std::optional<InputScript> script;
    if (options.input) {
        std::string error;
        script = InputScript::Load(*options.input, error);
        if (!script) {
            err << "sniper: " << error << '\n';
            return kUsageExit;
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
                err << fmt::format("sniper: --trace: cannot write '{}'\n", *options.trace);
                return kUsageExit;
            }
            traceOut = &traceFile;
        }
    }

    // Declared in the order they depend on each other, so they go away in reverse: the trace first.
    eng::World world;
    if (traceOut == &out) world.GetLog().SetEcho(false);
    std::optional<TraceWriter> trace;
    if (traceOut) {
        trace.emplace(*traceOut);
        trace->Attach(world);
    }
    eng::Screen screen{options.width, options.height};
    world.SetService<eng::Screen>(&screen);
    eng::Input input(world);
    eng::ResourceLoader resources;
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

    RegisterTypes();
    if (options.seed) world.SetSeed(*options.seed);
    if (trace) {
        trace->Attach(scenes);
        trace->Attach(*prefs);
    }

    const bool loaded = IsScenePath(options.scene) ? scenes.LoadSceneFile(options.scene, eng::LoadSceneMode::Single)
                                                   : scenes.LoadScene(options.scene, eng::LoadSceneMode::Single);
    int code = 0;
    if (!loaded) {
        err << fmt::format("sniper: scene '{}' couldn't be loaded\n", options.scene);
        code = kFailureExit;
    }
    for (const auto& [name, value] : options.sets) {
        if (code != 0) break;
        std::string error;
        if (!setVariable_ || !setVariable_(name, value, error)) {
            err << fmt::format("sniper: --set {}: {}\n", name, error.empty() ? "unknown global variable" : error);
            code = kUsageExit;
        }
    }

    std::optional<InputScriptPlayer> player;
    if (code == 0 && script) player.emplace(world, input, std::move(*script));
    for (std::int64_t frame = 1; code == 0 && frame <= options.frames && !world.HasQuit(); ++frame)
        world.Step(options.dt);
    world.Quit();

    player.reset();
    if (trace) trace->Detach();
    world.SetService<eng::PreferenceStore>(nullptr);
    world.SetService<eng::ResourceLoader>(nullptr);
    world.SetService<eng::Screen>(nullptr);
    return code;
}

} // namespace app
