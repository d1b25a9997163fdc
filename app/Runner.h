#pragma once

#include "app/Options.h"

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace app {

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
};

} // namespace app
