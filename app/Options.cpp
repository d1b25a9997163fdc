/*
 * Turns the command line into an Options value or one printable error, and holds the help text and
 * two rules Runner applies afterwards: which scene argument is a path, and where the preference
 * store lives. Parsing looks for help first, then makes one left-to-right pass in which each
 * option reads, checks and stores its value; the first bad argument ends it. Checks that involve
 * two options wait until the pass is over, so their order does not matter.
 */
#include "app/Options.h"

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace app {

namespace {

constexpr int MAX_SCREEN_PIXELS = 65535;

/// A whole decimal number within [lo, hi], with nothing else in the text.
template <class T> std::optional<T> ParseWhole(std::string_view text, T lo, T hi) {
    T v{};
    // from_chars skips no leading space, so " 12" is an error, and it stops at the first character
    // that does not fit, so "12a" parses 12 and fails the end test. A number too big for T is an
    // error rather than wrapped, and so is "-1" for an unsigned T.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || text.front() == '+') return {};
    if (v < lo || v > hi) return {};
    return v;
}

// Messages quote the arguments, which may hold anything: escaped, each stays one line.
std::string Fail(std::string_view what) {
    // Runner::Main strips exactly this prefix before PrintLine adds its own; change them together,
    // or the printed line carries two prefixes.
    return fmt::format("sniper: {}", eng::EscapeControls(what));
}

} // namespace

ParseResult ParseOptions(const std::vector<std::string>& args) {
    // Scanned before anything is parsed, so help also wins over a bad argument earlier in the
    // line, and over a value: "--scene -h" prints the help. The result is a fresh Options with
    // nothing but the command changed.
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") {
            Options o;
            o.command = Command::Help;
            return {o, {}};
        }

    Options o;
    bool sawCheck = false;
    bool sawSchema = false;
    // The branches move i past the values they take, so each turn of the loop starts at an
    // argument no option has claimed.
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (!arg.starts_with("--")) return {{}, Fail(fmt::format("unexpected argument '{}' (try --help)", arg))};

        std::string_view name = arg;
        std::optional<std::string> inlineValue;
        // Splits at the first "=" only: "--set=A=B" gives the name "--set" and the value "A=B",
        // which --set then splits again. An empty value after "=" still counts as given.
        if (auto eq = arg.find('='); eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            inlineValue = std::string(arg.substr(eq + 1));
        }
        // The option's value: after "=" or the next argument (which may not be another option).
        std::string value;
        // On false, i and value are unchanged. Only a leading "--" refuses the next argument, so
        // "--dt -1" takes "-1" as the value and fails in the check for a positive number; a value
        // that starts with "--" has to be given after "=".
        auto takeValue = [&]() -> bool {
            if (inlineValue) {
                value = *inlineValue;
                return true;
            }
            if (i + 1 >= args.size() || args[i + 1].starts_with("--")) return false;
            value = args[++i];
            return true;
        };
        auto needsValue = [&] { return ParseResult{{}, Fail(fmt::format("{} needs a value", name))}; };

        // Flags never look at the next argument: "--fps=1" is refused here, and in "--fps 1" the
        // "1" is refused on the next turn as unexpected.
        if (name == "--headless" || name == "--schema" || name == "--fps" || name == "--bot") {
            if (inlineValue) return {{}, Fail(fmt::format("{} takes no value", name))};
            if (name == "--headless")
                o.headless = true;
            else if (name == "--fps")
                o.fps = true;
            else if (name == "--bot")
                o.bot = true;
            else
                sawSchema = true;
        } else if (name == "--check") {
            sawCheck = true;
            if (inlineValue) o.checkPaths.emplace_back(*inlineValue);
            // Takes paths up to the next "--" argument, on top of one given after "=": "--check=a
            // b --fps" stores a and b. A repeated --check adds to the same list.
            while (i + 1 < args.size() && !args[i + 1].starts_with("--"))
                o.checkPaths.emplace_back(args[++i]);
            if (o.checkPaths.empty()) return {{}, Fail("--check needs at least one file or folder")};
        } else if (name == "--scene") {
            if (!takeValue()) return needsValue();
            if (value.empty()) return {{}, Fail("--scene: the name is empty")};
            o.scene = value;
        } else if (name == "--frames") {
            if (!takeValue()) return needsValue();
            // Zero is allowed: the scene loads and the run ends without a step.
            auto n = ParseWhole<std::int64_t>(value, 0, std::numeric_limits<std::int64_t>::max());
            if (!n) return {{}, Fail(fmt::format("--frames: '{}' is not a whole number of frames (0 or more)", value))};
            o.frames = *n;
            o.framesGiven = true;
        } else if (name == "--dt") {
            if (!takeValue()) return needsValue();
            auto dt = eng::ParseFloat(value);
            if (!dt || !std::isfinite(*dt) || !(*dt > 0.0f))
                return {{}, Fail(fmt::format("--dt: '{}' is not a positive number of seconds", value))};
            o.dt = *dt;
        } else if (name == "--size") {
            if (!takeValue()) return needsValue();
            // "1280x720" splits at index 4 into 1280 and 720. Without an "x" both sides stay unset
            // and fail below; with a second one, as in "1x2x3", the height text "2x3" is not a
            // whole number.
            const auto x = value.find('x');
            std::optional<int> w, h;
            if (x != std::string::npos) {
                w = ParseWhole<int>(std::string_view(value).substr(0, x), 1, MAX_SCREEN_PIXELS);
                h = ParseWhole<int>(std::string_view(value).substr(x + 1), 1, MAX_SCREEN_PIXELS);
            }
            if (!w || !h)
                return {{},
                        Fail(fmt::format("--size: '{}' is not WIDTHxHEIGHT in pixels (1 to {}, e.g. 1280x720)", value,
                                         MAX_SCREEN_PIXELS))};
            o.width = *w;
            o.height = *h;
        } else if (name == "--seed") {
            if (!takeValue()) return needsValue();
            auto seed = ParseWhole<std::uint64_t>(value, 0, std::numeric_limits<std::uint64_t>::max());
            if (!seed)
                return {{},
                        Fail(fmt::format("--seed: '{}' is not a whole number from 0 to {}", value,
                                         std::numeric_limits<std::uint64_t>::max()))};
            o.seed = *seed;
        } else if (name == "--data-dir") {
            if (!takeValue()) return needsValue();
            if (value.empty()) return {{}, Fail("--data-dir: the folder is empty")};
            o.dataDir = value;
        } else if (name == "--set") {
            if (!takeValue()) return needsValue();
            const auto eq = value.find('=');
            // "A=B=C" stores the name A with the value "B=C", and "A=" stores an empty value; only
            // the name must not be empty.
            if (eq == std::string::npos || eq == 0)
                return {{}, Fail(fmt::format("--set: '{}' is not NAME=VALUE", value))};
            o.sets.emplace_back(value.substr(0, eq), value.substr(eq + 1));
        } else if (name == "--trace") {
            // "-" is a value here, not the start of another option.
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < args.size() && (args[i + 1] == "-" || !args[i + 1].starts_with("-"))) {
                // Stricter than takeValue: "--trace -x" fails, as any leading dash but a lone "-"
                // is refused, while "--trace=-x" names a file "-x".
                value = args[++i];
            } else {
                return needsValue();
            }
            if (value.empty()) return {{}, Fail("--trace: the file name is empty")};
            o.trace = value;
        } else if (name == "--watch") {
            if (!takeValue()) return needsValue();
            if (value.empty()) return {{}, Fail("--watch: the object path is empty")};
            o.watch.push_back(value);
        } else if (name == "--now") {
            if (!takeValue()) return needsValue();
            const std::optional<eng::DateTime> now = eng::DateTime::Parse(value);
            if (!now)
                return {{},
                        Fail(fmt::format("--now: '{}' is not a date and time of the form YYYY-MM-DD HH:MM:SS", value))};
            o.now = now;
        } else if (name == "--platform") {
            if (!takeValue()) return needsValue();
            // Runner sets one platform flag for "ios" and another for every word but "desktop", so
            // a misspelling let through here would set the second.
            if (value != "desktop" && value != "android" && value != "ios")
                return {{}, Fail(fmt::format("--platform: '{}' is not desktop, android or ios", value))};
            o.platform = value;
        } else if (name == "--input") {
            if (!takeValue()) return needsValue();
            if (value.empty()) return {{}, Fail("--input: the file name is empty")};
            o.input = value;
        } else if (name == "--screenshot") {
            if (!takeValue()) return needsValue();
            if (value.empty()) return {{}, Fail("--screenshot: the file name is empty")};
            o.screenshot = value;
        } else {
            return {{}, Fail(fmt::format("unknown option '{}' (try --help)", name))};
        }
    }
    if (sawCheck && sawSchema) return {{}, Fail("--check and --schema cannot be combined")};
    if (!o.watch.empty() && !o.trace) return {{}, Fail("--watch writes to the trace: add --trace FILE or --trace -")};
    if (sawCheck) o.command = Command::Check;
    if (sawSchema) o.command = Command::Schema;
    // Goes by framesGiven rather than the number: "--bot --frames 600" keeps 600 although that is
    // also the default.
    if (o.bot && !o.framesGiven) o.frames = BOT_FRAMES;
    return {o, {}};
}

// The view points into a string literal, so it stays valid for the whole program. The text ends
// with its own newline, so Runner adds none. It is written by hand: a new option needs its entry
// here too.
std::string_view HelpText() {
    return R"(Usage: sniper [OPTION]...
Runs the game, or checks its content files.

Running:
  --headless           run without a window (without a display every run is headless)
  --scene NAME|PATH    the scene to start in: a name of content/scenes/NAME.json, or a path to a
                       scene file (contains "/" or ends in ".json"); default Range
  --frames N           frames to run before quitting (default 600), in a window too
  --dt SECONDS         fixed frame time of a headless run (default 1/60); a window steps by the
                       real frame time
  --size WxH           window (or headless screen) size in pixels (default 1280x720)
  --seed N             seed of the run's random numbers
  --data-dir DIR       folder of the preference store DIR/prefs.sqlite3 (default
                       $XDG_DATA_HOME/tavrin-sniper, else ~/.local/share/tavrin-sniper)
  --set NAME=VALUE     set a global variable after the scene loads, before frame 1 (repeatable)
  --trace FILE|-       write what happens as JSON lines to FILE, or to standard output with "-"
  --watch PATH         trace the world position and rotation of the object at PATH (names from
                       the scene root joined by "/") in frames where they change (repeatable)
  --platform NAME      the device the run plays as: desktop (default), android or ios
  --now DATE           the local date and time the run starts at, as "YYYY-MM-DD HH:MM:SS"
                       (default: the device's clock); saves are dated by it
  --input FILE         play the input script FILE (JSON lines)
  --screenshot FILE    render the last frame offscreen and write it to FILE as a PNG
  --fps                at exit, print frames per second and frame times (min, median, p95, p99,
                       max) on standard error
  --bot                a player of its own plays (through the same input) until the game is won;
                       without --frames it may play for an hour of game time

In a window:
  mouse, touch         press buttons, drag sliders and the stick on the screen
  Space, right button  hold the fire button (ShootButton)
  wheel, + and -       move the zoom slider (ZoomSlider) a tenth of its range
  arrows, W A S D      hold the joystick (Joystick) deflected
  Escape, close button quit

Other commands:
  --check PATH...      check scene, template and JSON files (folders: every .json below them)
  --schema             print the JSON Schema of scene files
  --help               print this help

Exit status: 0 on success, 1 when a check finds errors or the run fails, 2 for a bad command line,
a bad input script, a trace that cannot be written, or a refused --set.
)";
}

// Judges the spelling alone, without a look at the disk: "Range" is a name, "Range.json" and
// "levels/Range" are paths. Runner picks LoadSceneFile or LoadScene by it.
bool IsScenePath(std::string_view scene) {
    return scene.find('/') != std::string_view::npos || scene.ends_with(".json");
}

// Only builds a path; no folder is created. With "data" and "/home/u" the relative first value is
// passed over and the result lies under /home/u/.local/share.
std::optional<std::filesystem::path> DefaultDataDir(const char* xdgDataHome, const char* home) {
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (xdgDataHome && *xdgDataHome && std::filesystem::path(xdgDataHome).is_absolute())
        return std::filesystem::path(xdgDataHome) / "tavrin-sniper";
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "tavrin-sniper";
    // Runner then logs a warning and keeps preferences in memory.
    return std::nullopt;
}

} // namespace app
