#pragma once

#include "engine/core/DateTime.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

/// What one invocation of the command does.
enum class Command { Run, Check, Schema, Help };

/// The command line of `sniper`, parsed and checked. Defaults are those of a plain run.
struct Options {
    Command command = Command::Run;
    bool headless = false;
    /// A scene name (content/scenes/NAME.json) or a path to a scene file; see IsScenePath.
    std::string scene = "Boot";
    std::int64_t frames = 600;
    /// Fixed frame time of a headless run, seconds (a windowed run steps by the real frame time).
    float dt = 1.0f / 60.0f;
    int width = 1280; ///< screen pixels
    int height = 720; ///< screen pixels
    std::optional<std::uint64_t> seed;
    /// Folder of the preference store; none means the default (DefaultDataDir).
    std::optional<std::filesystem::path> dataDir;
    /// --set NAME=VALUE, in command-line order.
    std::vector<std::pair<std::string, std::string>> sets;
    /// Trace destination: a file path, or "-" for standard output.
    std::optional<std::string> trace;
    /// --watch PATH: objects whose world pose the trace follows, in command-line order.
    std::vector<std::string> watch;
    std::optional<std::filesystem::path> input;
    /// Where to write the picture of the last frame (a PNG), rendered offscreen.
    std::optional<std::filesystem::path> screenshot;
    /// --now: the local date and time the run starts at (the World's clock then goes on with the run's real time);
    /// none means the device's clock.
    std::optional<eng::DateTime> now;
    /// --platform: the device the run plays as (iOS and mobile flags of the World's PlatformIdentity).
    std::string platform = "desktop";
    /// Print the frame rate and frame-time distribution on standard error at exit.
    bool fps = false;
    /// --bot: a headless player plays until the game is won (or the frame limit).
    bool bot = false;
    /// Whether --frames was given (a bot run without it gets BOT_FRAMES).
    bool framesGiven = false;
    /// --check's files and folders.
    std::vector<std::filesystem::path> checkPaths;
};

/// Either options or the one-line error to print ("sniper: ...").
struct ParseResult {
    std::optional<Options> options;
    std::string error;
};

/// Frames a bot run has when --frames is not given: an hour at 60 frames a second.
inline constexpr std::int64_t BOT_FRAMES = 216000;

/// Exit code of a bad command line or a bad input file.
inline constexpr int USAGE_EXIT = 2;

/// Parses the arguments after the program name. Options take their value as the next argument or after "="
/// (`--frames 10`, `--frames=10`); a later option replaces an earlier one, except --set and --watch, which add. --help
/// anywhere wins over everything else.
ParseResult ParseOptions(const std::vector<std::string>& args);

/// The text --help prints.
std::string_view HelpText();

/// Whether --scene names a file (it contains "/" or ends in ".json") rather than a scene of the content folder.
bool IsScenePath(std::string_view scene);

/// Where the preference store lives by default: `$XDG_DATA_HOME/tavrin-sniper` when that is set to an absolute
/// path, else `$HOME/.local/share/tavrin-sniper`; none when neither is usable. Null arguments count as unset.
std::optional<std::filesystem::path> DefaultDataDir(const char* xdgDataHome, const char* home);

} // namespace app
