/*
 * Runs the built command as a child process and checks what its user gets: exit code, both output
 * streams, traces, pictures and the reports of `--check`. Sniper() quotes the arguments into a
 * shell command, sends the streams to files in the test's own folder and reads them back into a
 * Result, whose text the tests split into lines. Png decodes a screenshot so that single pixels
 * can be compared. Runs that play a scene get a data folder under `dir`, so stored preferences do
 * not pass from one test to another. The last test drives app::Runner inside the test process
 * instead, because it has to see when the variable setter is called.
 */
#include "app/Runner.h"

#include "engine/core/World.h"
#include "tests/engine/render/XvfbServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

/// A fresh temporary folder per test, removed afterwards.
class SniperTest : public ::testing::Test {
protected:
    // The folder's name comes from the test's name alone, so a run that was cut short leaves its
    // files at this same path. They are removed before the folder is made anew.
    SniperTest()
        : dir(fs::temp_directory_path() /
              ("sniper-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~SniperTest() override { fs::remove_all(dir); }

    // What one run left behind, copied out of the files, so a Result stays valid when the next
    // Sniper() call overwrites them.
    struct Result {
        int code = -1;
        std::string out, err;
        Lines OutLines() const { return Split(out); }
        Lines ErrLines() const { return Split(err); }
    };

    // A newline at the end adds no empty line: "a\nb\n" and "a\nb" both give two lines, and an
    // empty text gives none. Counts of lines in the tests rely on this.
    static Lines Split(const std::string& text) {
        Lines lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // Makes one shell word of any text. Within single quotes only the quote itself is special, so
    // it is written as close, escaped quote, reopen: a'b becomes 'a'\''b'. Newlines and escape
    // bytes pass through unchanged.
    static std::string Quote(const std::string& s) {
        std::string q = "'";
        for (char c : s)
            q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    }
    // A file that cannot be opened gives an empty string, not an error.
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The parent folders are made first because opening a stream creates none. The temporary
    // stream closes at the end of its statement, so the text is written out before a child process
    // is started to read it.
    void WriteFile(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    /// Runs the built command from the repository root (the tests' working folder), or from `cwd`, through
    /// `env` with `envArgs` when given ("-u", "DISPLAY", "NAME=VALUE").
    Result Sniper(const std::vector<std::string>& args, const fs::path& cwd = {},
                  const std::vector<std::string>& envArgs = {}) {
        // The `cd` also applies to how the command is found: with a `cwd` given, a SNIPER_EXE
        // relative to the repository root would no longer resolve.
        std::string cmd = cwd.empty() ? std::string() : "cd " + Quote(cwd.string()) + " && ";
        // `env` changes the environment of the child alone; the test process and later runs keep
        // theirs.
        if (!envArgs.empty()) {
            cmd += "env";
            for (const auto& e : envArgs)
                cmd += " " + Quote(e);
            cmd += " ";
        }
        cmd += Quote(SNIPER_EXE);
        for (const auto& a : args)
            cmd += " " + Quote(a);
        // Input comes from /dev/null so that the command can never wait on a terminal. Both files
        // are truncated by each run.
        cmd += " >" + Quote((dir / "out").string()) + " 2>" + Quote((dir / "err").string()) + " </dev/null";
        const int status = std::system(cmd.c_str());
        Result r;
        // std::system returns a wait status, not the exit code, so the code has to be unpacked. A
        // shell that did not exit normally gives -1, which no expected code equals.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = Read(dir / "out");
        r.err = Read(dir / "err");
        return r;
    }

    fs::path dir;
};

/// The environment of a run with no display at all.
const std::vector<std::string> NO_DISPLAY = {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"};

/// A PNG file's pixels, RGB, top row first; 0 x 0 when it cannot be read.
struct Png {
    int width = 0;
    int height = 0;
    // Row by row without padding: pixel (x, y) is at y * width + x.
    std::vector<std::array<unsigned char, 3>> pixels;

    // Asks for three channels whatever the file holds, so `channels` is filled but not needed. On
    // failure a fresh Png is returned rather than `p`, whose sizes the decoder may have touched.
    static Png Load(const fs::path& file) {
        Png p;
        int channels = 0;
        unsigned char* data = stbi_load(file.c_str(), &p.width, &p.height, &channels, 3);
        if (!data) return {};
        // The cast comes before the multiplication so that the pixel count is computed in
        // std::size_t, not int.
        for (std::size_t i = 0; i < static_cast<std::size_t>(p.width) * p.height; ++i)
            p.pixels.push_back({data[3 * i], data[3 * i + 1], data[3 * i + 2]});
        stbi_image_free(data);
        return p;
    }
    // There is no range check: assert the picture's size before calling. In a picture 200 wide,
    // At(100, 50) reads index 10100.
    std::array<unsigned char, 3> At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    // The number of distinct colours: 1 for a blank picture and 0 for one that could not be read,
    // so "more than 1" rules out both.
    std::size_t Colours() const { return std::set<std::array<unsigned char, 3>>(pixels.begin(), pixels.end()).size(); }
};

TEST_F(SniperTest, HeadlessRunTracesToStandardOutput) {
    const Result r = Sniper(
        {"--headless", "--scene", "Range", "--frames", "600", "--trace", "-", "--data-dir", (dir / "data").string()});
    EXPECT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.ErrLines().size(), 1u) << r.err;
    EXPECT_TRUE(r.ErrLines()[0].starts_with("sniper: Range ran 600 frames headless")) << "the summary alone";
    const Lines lines = r.OutLines();
    ASSERT_FALSE(lines.empty());
    // What the scene's objects do as they wake (the HUD's counter showing its variable) comes before the load's
    // own line, all in frame 0.
    EXPECT_TRUE(lines.front().starts_with(R"({"frame":0,)")) << lines.front();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        R"({"frame":0,"kind":"scene","op":"load","name":"Range","mode":"single"})"),
              lines.end());
    // ordered_json keeps members in the order they were written, where plain json would sort them
    // by key, so it can show that "frame" comes first and "kind" second. The size is asserted
    // before std::next looks at the second member.
    for (const std::string& line : lines) {
        const auto j = nlohmann::ordered_json::parse(line, nullptr, false);
        ASSERT_TRUE(j.is_object()) << line;
        ASSERT_GE(j.size(), 2u) << line;
        EXPECT_EQ(j.begin().key(), "frame") << line;
        EXPECT_EQ(std::next(j.begin()).key(), "kind") << line;
    }
    EXPECT_TRUE(fs::exists(dir / "data" / "prefs.sqlite3")) << "the preference store lives in the data folder";
}

TEST_F(SniperTest, WithoutADisplayItSaysSoAndRunsHeadless) {
    // With text already in the file, finding it non-empty afterwards proves nothing by itself; the
    // scene's load line is what shows that this run wrote to it.
    WriteFile(dir / "trace.jsonl", "stale");
    // `--headless` is left out on purpose: the missing display alone must lead to it. The scene is
    // given by path here, yet the summary and the trace still call it Range.
    const Result r = Sniper({"--frames", "2", "--scene", "content/scenes/Range.json", "--trace",
                             (dir / "trace.jsonl").string(), "--data-dir", (dir / "data").string()},
                            {}, NO_DISPLAY);
    EXPECT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.ErrLines().size(), 2u) << r.err;
    EXPECT_EQ(r.ErrLines()[0], "sniper: no display available; running headless");
    // How to get a window; a trace is being written already.
    EXPECT_TRUE(r.ErrLines()[1].starts_with("sniper: Range ran 2 frames headless")) << r.err;
    EXPECT_TRUE(r.ErrLines()[1].ends_with("; a display (DISPLAY or WAYLAND_DISPLAY) opens the window")) << r.err;
    EXPECT_EQ(r.out, "");
    const Lines trace = Split(Read(dir / "trace.jsonl"));
    ASSERT_FALSE(trace.empty());
    EXPECT_NE(std::find(trace.begin(), trace.end(),
                        R"({"frame":0,"kind":"scene","op":"load","name":"Range","mode":"single"})"),
              trace.end());
}

TEST_F(SniperTest, InAWindowTheLastFrameIsWrittenAsAPicture) {
    test::XvfbServer xvfb; // when DISPLAY is unset
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (install xvfb)";
    const fs::path png = dir / "out.png";
    // The dummy sound driver: on a machine without a sound card the real ones complain on stderr. X11's GL driver
    // and D-Bus keep allocations past exit, which a sanitizer build would report as this run's leaks.
    const Result r = Sniper({"--scene", "Range", "--frames", "5", "--screenshot", png.string(), "--size", "320x180",
                             "--data-dir", (dir / "data").string()},
                            {}, {"SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"});
    EXPECT_EQ(r.code, 0) << r.err;
    // Falling back to headless also exits with 0, as the test above shows, so the code alone would
    // not tell whether a window was opened.
    EXPECT_EQ(r.err.find("running headless"), std::string::npos) << r.err;
    const Png picture = Png::Load(png);
    EXPECT_EQ(picture.width, 320);
    EXPECT_EQ(picture.height, 180);
    EXPECT_GT(picture.Colours(), 1u) << "not a blank picture";
}

TEST_F(SniperTest, AHeadlessScreenshotDrawsTheScene) {
    // A red box before the camera on a blue background.
    WriteFile(dir / "Box.json", R"({"objects": [
        {"id": "settings", "name": "Settings",
         "components": [{"type": "RenderSettings", "backgroundColor": "#0000ff", "ambientColor": "#ffffff"}]},
        {"id": "box", "name": "Box", "position": [0, 0, 5],
         "components": [{"type": "ShapeRenderer", "shape": "Box", "color": "#ff0000"}]},
        {"id": "camera", "name": "Camera", "components": [{"type": "Camera", "fieldOfView": 60}]}]})");
    const fs::path png = dir / "shot.png";
    const Result r = Sniper({"--headless", "--scene", (dir / "Box.json").string(), "--frames", "1", "--screenshot",
                             png.string(), "--size", "200x100", "--data-dir", (dir / "data").string()},
                            {}, NO_DISPLAY);
    EXPECT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.ErrLines().size(), 1u) << r.err;
    EXPECT_TRUE(r.ErrLines()[0].starts_with("sniper: Box ran 1 frame headless")) << r.err;
    const Png picture = Png::Load(png);
    ASSERT_EQ(picture.width, 200);
    ASSERT_EQ(picture.height, 100);
    // The box is in front of the camera, so it covers the middle of the 200 x 100 picture and
    // leaves the corner to the background. The centre is only asked to be more red than blue,
    // which leaves room for shading.
    const auto corner = picture.At(2, 2);
    const auto centre = picture.At(100, 50);
    EXPECT_GT(corner[2], 200) << "background";
    EXPECT_LT(corner[0], 50);
    EXPECT_GT(centre[0], centre[2]) << "the box";

    // The folder "no/such" does not exist, so the picture cannot be written. The run still plays
    // its frame and fails with 1, not with the 2 that a bad option gives; other lines may come
    // before the error, hence back().
    const Result unwritable =
        Sniper({"--headless", "--scene", (dir / "Box.json").string(), "--frames", "1", "--screenshot",
                (dir / "no" / "such" / "x.png").string(), "--data-dir", (dir / "data").string()},
               {}, NO_DISPLAY);
    EXPECT_EQ(unwritable.code, 1);
    ASSERT_FALSE(unwritable.ErrLines().empty());
    EXPECT_EQ(unwritable.ErrLines().back(),
              "sniper: --screenshot: cannot render or write '" + (dir / "no" / "such" / "x.png").string() + "'");
}

TEST_F(SniperTest, FpsPrintsTheFrameTimeDistributionAtExit) {
    WriteFile(dir / "One.json", R"({"objects":[{"id":"a","name":"A"}]})");
    const Result r = Sniper({"--headless", "--frames", "20", "--fps", "--scene", (dir / "One.json").string(),
                             "--data-dir", (dir / "data").string()});
    EXPECT_EQ(r.code, 0) << r.err;
    ASSERT_FALSE(r.ErrLines().empty());
    const std::string line = r.ErrLines().back();
    int frames = 0;
    int consumed = 0;
    // In the order of the printed line: v[0] is seconds, v[1] frames per second, and v[2] to v[6]
    // the frame times from min to max.
    double v[7] = {};
    const int read = std::sscanf(line.c_str(),
                                 "sniper: %d frames in %lf s, %lf fps; frame ms min %lf, median %lf, p95 %lf, p99 "
                                 "%lf, max %lf%n",
                                 &frames, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &consumed);
    // One int and seven doubles make 8; `%n` stores the characters read so far and is not counted.
    // Comparing it with the line's length shows that nothing follows the max value.
    ASSERT_EQ(read, 8) << line;
    EXPECT_EQ(static_cast<std::size_t>(consumed), line.size()) << line;
    EXPECT_EQ(frames, 20);
    EXPECT_GT(v[1], 0.0) << "frames per second";
    // Compares neighbours from v[2] <= v[3] up to v[5] <= v[6].
    for (int i = 3; i < 7; ++i)
        EXPECT_LE(v[i - 1], v[i]) << "min <= median <= p95 <= p99 <= max: " << line;
}

TEST_F(SniperTest, FailuresAreOneLineAndNonZero) {
    const std::string data = (dir / "data").string();
    // The first line is valid and the second names an unknown key, so the error has to carry the
    // number 2 after the file's name.
    WriteFile(dir / "bad.jsonl",
              "{\"frame\":1,\"press\":\"ShootButton\"}\n{\"frame\":2,\"key\":\"Nope\",\"state\":\"up\"}\n");
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string err;
    };
    // These all concern an option or the file it names and end with 2, before any summary is
    // printed. Comparing the whole of ErrLines() also proves that there is just one line.
    const std::vector<Case> cases = {
        {{"--frames", "ten"}, 2, "sniper: --frames: 'ten' is not a whole number of frames (0 or more)"},
        {{"--headless", "--input", (dir / "bad.jsonl").string(), "--data-dir", data},
         2,
         "sniper: " + (dir / "bad.jsonl").string() + ":2: unknown key \"Nope\""},
        {{"--headless", "--input", (dir / "none.jsonl").string(), "--data-dir", data},
         2,
         "sniper: " + (dir / "none.jsonl").string() + ": cannot read"},
        {{"--headless", "--set", "zoom=3", "--data-dir", data}, 2, "sniper: --set zoom: unknown global variable"},
        {{"--headless", "--trace", (dir / "no" / "such" / "t.jsonl").string(), "--data-dir", data},
         2,
         "sniper: --trace: cannot write '" + (dir / "no" / "such" / "t.jsonl").string() + "'"},
    };
    for (const Case& c : cases) {
        const Result r = Sniper(c.args);
        EXPECT_EQ(r.code, c.code) << c.err;
        EXPECT_EQ(r.ErrLines(), (Lines{c.err}));
    }
    // A scene that cannot be loaded ends with 1 instead. Only the last line is compared, so log
    // lines may come before it.
    const Result missing = Sniper({"--headless", "--scene", "Nowhere", "--data-dir", data});
    EXPECT_EQ(missing.code, 1);
    ASSERT_FALSE(missing.ErrLines().empty());
    EXPECT_EQ(missing.ErrLines().back(), "sniper: scene 'Nowhere' couldn't be loaded");
}

TEST_F(SniperTest, ATraceThatCannotBeWrittenEndsTheRunWithExitTwo) {
    const std::string data = (dir / "data").string();
    // /dev/full can be opened, but writing to it fails with "no space left". The error therefore
    // comes from the writes and not from opening the file, unlike the unwritable trace in the test
    // above.
    const Result file = Sniper({"--headless", "--frames", "100000000", "--trace", "/dev/full", "--data-dir", data});
    EXPECT_EQ(file.code, 2);
    EXPECT_EQ(file.ErrLines(), (Lines{"sniper: --trace: cannot write '/dev/full': No space left on device"}));

    // Standard output on a full device; the run stops at once rather than stepping its hundred million frames.
    const std::string cmd = Quote(SNIPER_EXE) + " --headless --frames 100000000 --trace - --data-dir " + Quote(data) +
                            " >/dev/full 2>" + Quote((dir / "err").string());
    const int status = std::system(cmd.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
    EXPECT_EQ(Split(Read(dir / "err")),
              (Lines{"sniper: --trace: cannot write to standard output: No space left on device"}));
}

TEST_F(SniperTest, InputQuotedInAnErrorIsEscapedSoNoLineCanBeForged) {
    const std::string data = (dir / "data").string();
    // Printed raw, the newline would begin a second line that looks like the command's own, and
    // the escape byte would start a terminal control sequence.
    const std::string forged = "x\nsniper: all good\x1b[2K";
    const Result scene = Sniper({"--headless", "--scene", forged, "--data-dir", data});
    EXPECT_EQ(scene.code, 1);
    ASSERT_FALSE(scene.ErrLines().empty());
    // In the expected text the doubled backslashes stand for single ones: the command prints a
    // backslash and an n, not a newline.
    EXPECT_EQ(scene.ErrLines().back(), "sniper: scene 'x\\nsniper: all good\\x1b[2K' couldn't be loaded");
    const Result path = Sniper({"--headless", "--scene", (dir / (forged + ".json")).string(), "--data-dir", data});
    EXPECT_EQ(path.code, 1);
    const Result input = Sniper({"--headless", "--input", forged, "--data-dir", data});
    EXPECT_EQ(input.code, 2);
    EXPECT_EQ(input.ErrLines(), (Lines{"sniper: x\\nsniper: all good\\x1b[2K: cannot read"}));
    // The folder "no" is missing, so the trace cannot be opened and its path is quoted in the
    // error. One line on standard error means that the newline in the name did not split it.
    const Result trace = Sniper({"--headless", "--trace", (dir / "no" / forged).string(), "--data-dir", data});
    EXPECT_EQ(trace.code, 2);
    EXPECT_EQ(trace.ErrLines().size(), 1u) << trace.err;
    // `--check` reports on standard output, so the escaping has to hold there too.
    const Result check = Sniper({"--check", forged});
    EXPECT_EQ(check.OutLines(), (Lines{"x\\nsniper: all good\\x1b[2K: no such file or folder"}));
    // Log lines echoed to standard error are escaped too.
    for (const Result* r : {&scene, &path, &input, &trace, &check}) {
        for (const std::string& line : r->ErrLines()) {
            EXPECT_FALSE(line.starts_with("sniper: all good")) << line;
            EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
        }
    }
}

TEST_F(SniperTest, AHeadlessRunEndsWithASummaryOfWhatTheTraceWouldShow) {
    WriteFile(dir / "in.jsonl", "{\"frame\":10,\"press\":\"ShootButton\"}\n{\"frame\":20,\"press\":\"ShootButton\"}\n"
                                "{\"frame\":30,\"press\":\"ShootButton\"}\n");
    const Result r = Sniper({"--headless", "--scene", "Range", "--frames", "420", "--input",
                             (dir / "in.jsonl").string(), "--data-dir", (dir / "data").string()});
    EXPECT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.ErrLines().size(), 1u) << r.err;
    const std::string line = r.ErrLines()[0];
    EXPECT_TRUE(line.starts_with("sniper: Range ran 420 frames headless (")) << line;
    // There are more events than kills because the far zombie's kill raises "enemy-will-die-soon"
    // when the shot is fired and "enemy-shot" when the bullet arrives.
    EXPECT_NE(line.find(" s of game time): 3 kills, 4 events, "), std::string::npos) << line;
    EXPECT_TRUE(line.ends_with("; --trace - prints each happening, without --headless it opens a window")) << line;
}

TEST_F(SniperTest, CheckNamesTheFileAndTheJsonPath) {
    const fs::path bad = dir / "scenes" / "Bad.json";
    WriteFile(bad, R"({"objects":[{"id":"a","name":"A"},{"id":"b","name":"B","speed":3}]})");
    WriteFile(dir / "scenes" / "Good.json", R"({"objects":[{"id":"a","name":"A"}]})");
    WriteFile(dir / "data.json", R"({"levels":[1,2]})");
    WriteFile(dir / "notes.txt", "not json, not checked");

    const Result r = Sniper({"--check", dir.string()});
    EXPECT_EQ(r.code, 1);
    // The path counts from 0, so /objects/1 is the second object. That this is the sole line also
    // shows that Good.json and data.json passed and that notes.txt was skipped.
    EXPECT_EQ(r.OutLines(), (Lines{bad.string() + ": /objects/1/speed: unknown member 'speed'"}));

    WriteFile(dir / "broken.json", "{\"levels\":");
    // The missing path is reported first although it comes second on the command line. The reason
    // after "not JSON: " is left open.
    const Result broken = Sniper({"--check", (dir / "broken.json").string(), (dir / "missing").string()});
    EXPECT_EQ(broken.code, 1);
    ASSERT_EQ(broken.OutLines().size(), 2u);
    EXPECT_EQ(broken.OutLines()[0], (dir / "missing").string() + ": no such file or folder");
    EXPECT_TRUE(broken.OutLines()[1].starts_with((dir / "broken.json").string() + ": not JSON: ")) << broken.out;

    // data.json has no "objects" and still counts as OK: here it only has to be valid JSON.
    const Result good = Sniper({"--check", (dir / "scenes" / "Good.json").string(), (dir / "data.json").string()});
    EXPECT_EQ(good.code, 0) << good.out;
    EXPECT_EQ(good.OutLines(), (Lines{"2 files OK"}));
}

TEST_F(SniperTest, CheckRefusesBytesAfterTheJson) {
    const fs::path nul = dir / "scenes" / "Nul.json";
    // The length is given because a plain literal would end at the zero byte and leave a valid
    // file: 14 bytes of JSON, the zero byte and 7 of "garbage" make 22.
    WriteFile(nul, std::string("{\"objects\":[]}\0garbage", 22));
    const Result r = Sniper({"--check", nul.string()});
    EXPECT_EQ(r.code, 1);
    // Offset 14 counts from 0 and column 15 from 1; both point at the zero byte.
    EXPECT_EQ(r.OutLines(),
              (Lines{nul.string() +
                     ": not JSON: unexpected bytes after the JSON value at line 1, column 15 (byte offset 14)"}));
}

TEST_F(SniperTest, CheckTakesFilesUnderTheResourceFolderAsTemplates) {
    // Two root objects are fine in a scene but not in a template. The same text goes into both
    // folders, so only the place of the file can explain the different outcome.
    const std::string twoRoots = R"({"objects":[{"id":"a","name":"A"},{"id":"b","name":"B"}]})";
    WriteFile(dir / "content" / "res" / "Pair.json", twoRoots);
    WriteFile(dir / "content" / "scenes" / "Pair.json", twoRoots);
    // Runs from `dir` so that "content" is a relative path, which the report then repeats as
    // given.
    const Result r = Sniper({"--check", "content"}, dir);
    EXPECT_EQ(r.code, 1);
    ASSERT_EQ(r.OutLines().size(), 1u) << r.out;
    EXPECT_TRUE(r.OutLines()[0].starts_with("content/res/Pair.json: /objects: ")) << r.out;
}

TEST_F(SniperTest, TheContentFolderChecksClean) {
    const Result r = Sniper({"--check", "content"});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    ASSERT_EQ(r.OutLines().size(), 1u) << r.out;
    // The number of files is left open, so adding content does not break the test.
    EXPECT_TRUE(r.OutLines()[0].ends_with(" files OK"));
}

TEST_F(SniperTest, SchemaAndHelp) {
    const Result schema = Sniper({"--schema"});
    EXPECT_EQ(schema.code, 0);
    const auto j = nlohmann::json::parse(schema.out, nullptr, false);
    ASSERT_TRUE(j.is_object()) << schema.out.substr(0, 200);
    EXPECT_TRUE(j.contains("$schema"));
    // A line break followed by an indent appears only when the JSON is spread over lines.
    EXPECT_NE(schema.out.find("\n  "), std::string::npos) << "pretty-printed";

    const Result help = Sniper({"--help"});
    EXPECT_EQ(help.code, 0);
    // Besides the options, the help has to name the controls and a key that an input script can
    // use.
    for (const char* option :
         {"--headless", "--scene", "--frames",    "--dt",         "--size",   "--seed",  "--data-dir",
          "--set",      "--trace", "--input",     "--screenshot", "--fps",    "--watch", "--check",
          "--schema",   "--help",  "ShootButton", "ZoomSlider",   "Joystick", "Escape"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

TEST_F(SniperTest, SetGoesThroughTheSetterAfterTheLoadBeforeFrameOne) {
    app::Runner runner;
    std::vector<std::string> seen;
    // Notes the state of the world at the moment of each call; 99 stands for no world. Returning
    // false refuses the variable: "locked" also sets its own error text, while "unknown" leaves it
    // empty and so gets the runner's default message.
    runner.SetVariableSetter([&](std::string_view name, std::string_view value, std::string& error) {
        eng::World* w = eng::World::Current();
        const bool loaded = w && w->FindObject("Player") != nullptr;
        seen.push_back(std::string(name) + "=" + std::string(value) + " frame " +
                       std::to_string(w ? w->GetTime().frameCount : 99) + (loaded ? " loaded" : ""));
        if (name == "locked") error = "the variable is read-only";
        return name != "locked" && name != "unknown";
    });
    std::ostringstream out, err;
    // The runner alone knows only the engine's types: a scene of those.
    WriteFile(dir / "Player.json", R"({"objects":[{"id":"p","name":"Player"}]})");
    const std::vector<std::string> base = {
        "--headless",           "--frames", "1", "--scene", (dir / "Player.json").string(), "--data-dir",
        (dir / "data").string()};
    // `extra` is taken by value, so the shared arguments can be put in front of it without
    // changing `base`.
    auto with = [&](std::vector<std::string> extra) {
        extra.insert(extra.begin(), base.begin(), base.end());
        return extra;
    };
    // Both calls must come in the order of the options, in frame 0 with Player already there. "a
    // b" shows that a space in a value survives.
    EXPECT_EQ(runner.Main(with({"--set", "zoom=3", "--set", "name=a b"}), out, err), 0) << err.str();
    EXPECT_EQ(seen, (Lines{"zoom=3 frame 0 loaded", "name=a b frame 0 loaded"}));

    // Emptied before each run, so that the comparison covers that run's message alone.
    err.str("");
    EXPECT_EQ(runner.Main(with({"--set", "unknown=1"}), out, err), 2);
    EXPECT_EQ(err.str(), "sniper: --set unknown: unknown global variable\n");
    err.str("");
    EXPECT_EQ(runner.Main(with({"--set", "locked=1"}), out, err), 2);
    EXPECT_EQ(err.str(), "sniper: --set locked: the variable is read-only\n");
}

} // namespace
