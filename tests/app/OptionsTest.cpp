/*
 * Checks how the command line becomes an Options value. ParseOptions takes the arguments without
 * the program name and returns either options or a one-line error, so a test looks at r.options
 * first and shows r.error when it is missing. Defaults, repeated options and combinations that
 * depend on each other are checked on the result, and refusals by their exact text. The last test
 * covers two helpers: one tells a scene's name from a path, the other picks the data folder from
 * two directory strings.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using app::Command;
using app::ParseOptions;
using Args = std::vector<std::string>;

TEST(Options, DefaultsOfAPlainRun) {
    const auto r = ParseOptions({});
    ASSERT_TRUE(r.options) << r.error;
    const app::Options& o = *r.options;
    EXPECT_EQ(o.command, Command::Run);
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.scene, "Boot");
    // 600 frames at 1/60 of a second are ten seconds of play.
    EXPECT_EQ(o.frames, 600);
    EXPECT_EQ(o.dt, 1.0f / 60.0f);
    EXPECT_EQ(o.width, 1280);
    EXPECT_EQ(o.height, 720);
    // These have no default value: they stay unset until given, so a run can tell "no seed" from a
    // seed of 0.
    EXPECT_FALSE(o.seed || o.dataDir || o.trace || o.input || o.screenshot || o.fps);
    EXPECT_TRUE(o.sets.empty());
}

TEST(Options, ReadsEveryOption) {
    // Mixes the two spellings, "--frames=12" and "--dt 0.02", and gives --frames twice. A lone "-"
    // must pass as the value of --trace instead of being taken for an option.
    const auto r = ParseOptions({"--headless",
                                 "--scene",
                                 "content/x.json",
                                 "--frames=12",
                                 "--dt",
                                 "0.02",
                                 "--size",
                                 "640x480",
                                 "--seed",
                                 "18446744073709551615",
                                 "--data-dir",
                                 "/tmp/d",
                                 "--set",
                                 "a=1",
                                 "--set",
                                 "b==x",
                                 "--set",
                                 "c=",
                                 "--trace",
                                 "-",
                                 "--input",
                                 "in.jsonl",
                                 "--screenshot",
                                 "shot.png",
                                 "--fps",
                                 "--frames",
                                 "0"});
    ASSERT_TRUE(r.options) << r.error;
    const app::Options& o = *r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scene, "content/x.json");
    EXPECT_EQ(o.frames, 0) << "a later option replaces an earlier one";
    EXPECT_EQ(o.dt, 0.02f);
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.height, 480);
    // The largest 64-bit unsigned number, 2^64 - 1, which a parser going through a signed type or
    // a double would spoil.
    EXPECT_EQ(o.seed, 18446744073709551615u);
    EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/d"));
    using Set = std::pair<std::string, std::string>;
    // Repeated --set options add up in the order given. The split is at the first "=", so "b==x"
    // gives b the value "=x", and "c=" gives c an empty value, which is allowed.
    EXPECT_EQ(o.sets, (std::vector<Set>{{"a", "1"}, {"b", "=x"}, {"c", ""}}));
    EXPECT_EQ(o.trace, "-");
    EXPECT_EQ(o.input, std::filesystem::path("in.jsonl"));
    EXPECT_EQ(o.screenshot, std::filesystem::path("shot.png"));
    EXPECT_TRUE(o.fps);
    EXPECT_TRUE(o.watch.empty());

    // --trace stands between the two --watch options, so the rule that watching needs a trace
    // cannot depend on which comes first.
    const auto watched = ParseOptions({"--watch", "Player/Camera", "--trace", "t", "--watch=Zombies/Zombie1/Body"});
    ASSERT_TRUE(watched.options) << watched.error;
    EXPECT_EQ(watched.options->watch, (std::vector<std::string>{"Player/Camera", "Zombies/Zombie1/Body"}))
        << "--watch adds";
}

TEST(Options, ABotRunPlaysAnHourUnlessFramesAreGiven) {
    const auto bot = ParseOptions({"--bot"});
    ASSERT_TRUE(bot.options) << bot.error;
    EXPECT_TRUE(bot.options->bot);
    EXPECT_EQ(bot.options->frames, app::BOT_FRAMES);
    // Both orders must give 20: --bot changes only the default and may not overwrite a frame count
    // read before it.
    for (const Args& args : {Args{"--bot", "--frames", "20"}, Args{"--frames", "20", "--bot"}}) {
        const auto r = ParseOptions(args);
        ASSERT_TRUE(r.options) << r.error;
        EXPECT_EQ(r.options->frames, 20);
    }
    EXPECT_FALSE(ParseOptions({"--bot=yes"}).options);
}

TEST(Options, Commands) {
    // --check takes several paths, and the list ends at the next option: --headless is read as a
    // flag, not as a third path.
    auto check = ParseOptions({"--check", "content", "a.json", "--headless"});
    ASSERT_TRUE(check.options) << check.error;
    EXPECT_EQ(check.options->command, Command::Check);
    EXPECT_EQ(check.options->checkPaths, (std::vector<std::filesystem::path>{"content", "a.json"}));
    EXPECT_EQ(ParseOptions({"--schema"}).options->command, Command::Schema);
    // "x" is no valid frame count, yet the help is shown instead of the error, so asking for help
    // works on a faulty command line too.
    EXPECT_EQ(ParseOptions({"--frames", "x", "--help"}).options->command, Command::Help) << "--help wins";
    EXPECT_EQ(ParseOptions({"-h"}).options->command, Command::Help);
    EXPECT_FALSE(app::HelpText().empty());
}

TEST(Options, RefusesBadArgumentsWithOneLine) {
    struct Case {
        Args args;
        std::string error;
    };
    // An option name is not taken as a value, so "--frames --headless" lacks one, while "-1" is
    // taken and then refused as a number. Numbers must use up the whole text and fit their type:
    // 1e39 is beyond the largest float, about 3.4e38, and twenty nines are beyond 64 bits. The
    // last case escapes a control character that takes two bytes in UTF-8; its literal is split
    // before "31m" because a hex escape would otherwise swallow the digits 3 and 1.
    const Case cases[] = {
        {{"--bogus"}, "sniper: unknown option '--bogus' (try --help)"},
        {{"Range"}, "sniper: unexpected argument 'Range' (try --help)"},
        {{"--frames"}, "sniper: --frames needs a value"},
        {{"--frames", "--headless"}, "sniper: --frames needs a value"},
        {{"--frames", "-1"}, "sniper: --frames: '-1' is not a whole number of frames (0 or more)"},
        {{"--frames", "1.5"}, "sniper: --frames: '1.5' is not a whole number of frames (0 or more)"},
        {{"--frames", "+3"}, "sniper: --frames: '+3' is not a whole number of frames (0 or more)"},
        {{"--frames", "99999999999999999999"},
         "sniper: --frames: '99999999999999999999' is not a whole number of frames (0 or more)"},
        {{"--dt", "0"}, "sniper: --dt: '0' is not a positive number of seconds"},
        {{"--dt", "-0.1"}, "sniper: --dt: '-0.1' is not a positive number of seconds"},
        {{"--dt", "nan"}, "sniper: --dt: 'nan' is not a positive number of seconds"},
        {{"--dt", "1e39"}, "sniper: --dt: '1e39' is not a positive number of seconds"},
        {{"--dt", "0.1s"}, "sniper: --dt: '0.1s' is not a positive number of seconds"},
        {{"--size", "1280"}, "sniper: --size: '1280' is not WIDTHxHEIGHT in pixels (1 to 65535, e.g. 1280x720)"},
        {{"--size", "0x720"}, "sniper: --size: '0x720' is not WIDTHxHEIGHT in pixels (1 to 65535, e.g. 1280x720)"},
        {{"--size", "1280x"}, "sniper: --size: '1280x' is not WIDTHxHEIGHT in pixels (1 to 65535, e.g. 1280x720)"},
        {{"--size", "99999x1"}, "sniper: --size: '99999x1' is not WIDTHxHEIGHT in pixels (1 to 65535, e.g. 1280x720)"},
        {{"--seed", "-1"}, "sniper: --seed: '-1' is not a whole number from 0 to 18446744073709551615"},
        {{"--set", "novalue"}, "sniper: --set: 'novalue' is not NAME=VALUE"},
        {{"--set", "=1"}, "sniper: --set: '=1' is not NAME=VALUE"},
        {{"--scene", ""}, "sniper: --scene: the name is empty"},
        {{"--trace"}, "sniper: --trace needs a value"},
        {{"--headless=yes"}, "sniper: --headless takes no value"},
        {{"--fps=1"}, "sniper: --fps takes no value"},
        {{"--screenshot"}, "sniper: --screenshot needs a value"},
        {{"--screenshot="}, "sniper: --screenshot: the file name is empty"},
        {{"--check"}, "sniper: --check needs at least one file or folder"},
        {{"--check", "--schema"}, "sniper: --check needs at least one file or folder"},
        {{"--check", "a", "--schema"}, "sniper: --check and --schema cannot be combined"},
        {{"--watch"}, "sniper: --watch needs a value"},
        {{"--watch=", "--trace", "-"}, "sniper: --watch: the object path is empty"},
        {{"--watch", "Player"}, "sniper: --watch writes to the trace: add --trace FILE or --trace -"},
        // Whatever an argument holds, the message stays one line and sends the terminal nothing.
        {{"--frames", "1\nsniper: forged"},
         "sniper: --frames: '1\\nsniper: forged' is not a whole number of frames (0 or more)"},
        {{"--bogus\x1b[2J"}, "sniper: unknown option '--bogus\\x1b[2J' (try --help)"},
        {{std::string("\xc2\x9b") + "31m"}, "sniper: unexpected argument '\\xc2\\x9b31m' (try --help)"},
    };
    for (const Case& c : cases) {
        const auto r = ParseOptions(c.args);
        // front() needs at least one argument, so a case with an empty list cannot be added to the
        // table.
        EXPECT_FALSE(r.options) << c.args.front();
        EXPECT_EQ(r.error, c.error);
        // Checked apart from the text, so a new case whose expected message holds a real line
        // break fails as well.
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

TEST(Options, ScenePathsAndDataFolder) {
    // Either a .json ending or a slash makes it a path; a bare word is a scene's name.
    EXPECT_FALSE(app::IsScenePath("Range"));
    EXPECT_TRUE(app::IsScenePath("Range.json"));
    EXPECT_TRUE(app::IsScenePath("tmp/Range"));

    // The first argument wins if it is an absolute path and is used as it stands, while the second
    // gets .local/share added.
    EXPECT_EQ(app::DefaultDataDir("/xdg", "/home/u"), std::filesystem::path("/xdg/tavrin-sniper"));
    EXPECT_EQ(app::DefaultDataDir("", "/home/u"), std::filesystem::path("/home/u/.local/share/tavrin-sniper"));
    // A relative first folder is ignored, as it would make the saves depend on where the program
    // was started.
    EXPECT_EQ(app::DefaultDataDir("relative", "/home/u"), std::filesystem::path("/home/u/.local/share/tavrin-sniper"));
    EXPECT_EQ(app::DefaultDataDir(nullptr, "/home/u"), std::filesystem::path("/home/u/.local/share/tavrin-sniper"));
    // With neither folder there is no result rather than a guess, so the caller has to handle an
    // empty optional. Null and "" count the same, which covers a variable that is unset and one
    // that is set to nothing.
    EXPECT_FALSE(app::DefaultDataDir(nullptr, nullptr));
    EXPECT_FALSE(app::DefaultDataDir("", ""));
}

} // namespace
