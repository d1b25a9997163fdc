#pragma once

#include "app/Bot.h"
#include "app/Frontend.h"
#include "app/Options.h"
#include "app/RunSummary.h"

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class World;
}

namespace app {

class TraceWriter;

/// Sets a declared global variable from its text form; false (with `error` set, or left empty for "unknown
/// global variable") when it refuses.
using VariableSetter = std::function<bool(std::string_view name, std::string_view value, std::string& error)>;

/// The `sniper` command: parses the command line and runs the chosen command.
class Runner {
public:
    /// Installs what --set goes through; the variable store fills it. Without one every --set is refused.
    void SetVariableSetter(VariableSetter setter) { setVariable_ = std::move(setter); }
    /// Adds a registration of component types (the framework's, the game's) to run, after the engine's, before
    /// any scene is read or the schema is made.
    void AddTypeRegistrar(std::function<void()> registrar) { registrars_.push_back(std::move(registrar)); }
    /// Installs what opens windows and renders (the `sniper` executable's WindowFrontend). Without one, every run
    /// is headless and --screenshot fails.
    void SetFrontendFactory(FrontendFactory factory) { makeFrontend_ = std::move(factory); }
    /// Runs once the World, its services and the trace exist, before the scene loads: the layers above the
    /// engine add their trace lines here (`trace` is null without --trace).
    void AddRunSetup(std::function<void(eng::World&, TraceWriter* trace)> setup) {
        setups_.push_back(std::move(setup));
    }
    /// Runs after the first scene has loaded, before --set and frame 1 (managers that start with the game).
    void AddAfterFirstLoad(std::function<void(eng::World&)> hook) { afterLoad_.push_back(std::move(hook)); }
    /// Installs what the bot of --bot aims at (the game knows its zombies). Without one the bot never fires.
    void SetBotTargets(BotTargetFinder finder) { botTargets_ = std::move(finder); }
    /// Names a count of named events for the line a headless run ends with ("3 kills").
    void AddSummaryCount(SummaryCount count) { summaryCounts_.push_back(std::move(count)); }

    /// Runs the command line `args` (without the program name); returns the exit code. Normal output and a
    /// `--trace -` go to `out`, notices and errors to `err`.
    int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    /// Runs parsed options.
    int Run(const Options& options, std::ostream& out, std::ostream& err);

private:
    int RunGame(const Options& options, std::ostream& out, std::ostream& err);
    void RegisterTypes() const;

    VariableSetter setVariable_;
    std::vector<std::function<void()>> registrars_;
    FrontendFactory makeFrontend_;
    std::vector<std::function<void(eng::World&, TraceWriter*)>> setups_;
    std::vector<std::function<void(eng::World&)>> afterLoad_;
    std::vector<SummaryCount> summaryCounts_;
    BotTargetFinder botTargets_;
};

} // namespace app
