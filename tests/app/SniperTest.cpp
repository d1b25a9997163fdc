#include "app/Runner.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

/// A fresh temporary folder per test, removed afterwards.
class SniperTest : public ::testing::Test {
protected:
    SniperTest()
        : dir(fs::temp_directory_path() /
              ("sniper-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~SniperTest() override { fs::remove_all(dir); }

    struct Result {
        int code = -1;
        std::string out, err;
        Lines OutLines() const { return Split(out); }
        Lines ErrLines() const { return Split(err); }
    };

    static Lines Split(const std::string& text) {
        Lines lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    static std::string Quote(const std::string& s) {
        std::string q = "'";
        for (char c : s)
            q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    }
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void WriteFile(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    /// Runs the built command from the repository root (the tests' working folder), or from `cwd`.
    Result Sniper(const std::vector<std::string>& args, const fs::path& cwd = {}) {
        std::string cmd = cwd.empty() ? std::string() : "cd " + Quote(cwd.string()) + " && ";
        cmd += Quote(SNIPER_EXE);
        for (const auto& a : args)
            cmd += " " + Quote(a);
        cmd += " >" + Quote((dir / "out").string()) + " 2>" + Quote((dir / "err").string()) + " </dev/null";
        const int status = std::system(cmd.c_str());
        Result r;
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = Read(dir / "out");
        r.err = Read(dir / "err");
        return r;
    }

    fs::path dir;
};

TEST_F(SniperTest, HeadlessRunTracesToStandardOutput) {
    const Result r = Sniper(
        {"--headless", "--scene", "Range", "--frames", "600", "--trace", "-", "--data-dir", (dir / "data").string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const Lines lines = r.OutLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), R"({"frame":0,"kind":"scene","op":"load","name":"Range","mode":"single"})");
    for (const std::string& line : lines) {
        const auto j = nlohmann::ordered_json::parse(line, nullptr, false);
        ASSERT_TRUE(j.is_object()) << line;
        ASSERT_GE(j.size(), 2u) << line;
        EXPECT_EQ(j.begin().key(), "frame") << line;
        EXPECT_EQ(std::next(j.begin()).key(), "kind") << line;
    }
    EXPECT_TRUE(fs::exists(dir / "data" / "prefs.sqlite3")) << "the preference store lives in the data folder";
}

TEST_F(SniperTest, WithoutHeadlessItSaysSoAndRunsHeadless) {
    WriteFile(dir / "trace.jsonl", "stale");
    const Result r = Sniper({"--frames", "2", "--scene", "content/scenes/Range.json", "--trace",
                             (dir / "trace.jsonl").string(), "--data-dir", (dir / "data").string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.ErrLines(), (Lines{"sniper: no window support in this build; running headless"}));
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(Split(Read(dir / "trace.jsonl")),
              (Lines{R"({"frame":0,"kind":"scene","op":"load","name":"Range","mode":"single"})"}));
}

TEST_F(SniperTest, FailuresAreOneLineAndNonZero) {
    const std::string data = (dir / "data").string();
    WriteFile(dir / "bad.jsonl",
              "{\"frame\":1,\"press\":\"ShootButton\"}\n{\"frame\":2,\"key\":\"Nope\",\"state\":\"up\"}\n");
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string err;
    };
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
    const Result missing = Sniper({"--headless", "--scene", "Nowhere", "--data-dir", data});
    EXPECT_EQ(missing.code, 1);
    ASSERT_FALSE(missing.ErrLines().empty());
    EXPECT_EQ(missing.ErrLines().back(), "sniper: scene 'Nowhere' couldn't be loaded");
}

TEST_F(SniperTest, CheckNamesTheFileAndTheJsonPath) {
    const fs::path bad = dir / "scenes" / "Bad.json";
    WriteFile(bad, R"({"objects":[{"id":"a","name":"A"},{"id":"b","name":"B","speed":3}]})");
    WriteFile(dir / "scenes" / "Good.json", R"({"objects":[{"id":"a","name":"A"}]})");
    WriteFile(dir / "data.json", R"({"levels":[1,2]})");
    WriteFile(dir / "notes.txt", "not json, not checked");

    const Result r = Sniper({"--check", dir.string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.OutLines(), (Lines{bad.string() + ": /objects/1/speed: unknown member 'speed'"}));

    WriteFile(dir / "broken.json", "{\"levels\":");
    const Result broken = Sniper({"--check", (dir / "broken.json").string(), (dir / "missing").string()});
    EXPECT_EQ(broken.code, 1);
    ASSERT_EQ(broken.OutLines().size(), 2u);
    EXPECT_EQ(broken.OutLines()[0], (dir / "missing").string() + ": no such file or folder");
    EXPECT_TRUE(broken.OutLines()[1].starts_with((dir / "broken.json").string() + ": not JSON: ")) << broken.out;

    const Result good = Sniper({"--check", (dir / "scenes" / "Good.json").string(), (dir / "data.json").string()});
    EXPECT_EQ(good.code, 0) << good.out;
    EXPECT_EQ(good.OutLines(), (Lines{"2 files OK"}));
}

TEST_F(SniperTest, CheckTakesFilesUnderTheResourceFolderAsTemplates) {
    const std::string twoRoots = R"({"objects":[{"id":"a","name":"A"},{"id":"b","name":"B"}]})";
    WriteFile(dir / "content" / "res" / "Pair.json", twoRoots);
    WriteFile(dir / "content" / "scenes" / "Pair.json", twoRoots);
    const Result r = Sniper({"--check", "content"}, dir);
    EXPECT_EQ(r.code, 1);
    ASSERT_EQ(r.OutLines().size(), 1u) << r.out;
    EXPECT_TRUE(r.OutLines()[0].starts_with("content/res/Pair.json: /objects: ")) << r.out;
}

TEST_F(SniperTest, TheContentFolderChecksClean) {
    const Result r = Sniper({"--check", "content"});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    ASSERT_EQ(r.OutLines().size(), 1u) << r.out;
    EXPECT_TRUE(r.OutLines()[0].ends_with(" files OK"));
}

TEST_F(SniperTest, SchemaAndHelp) {
    const Result schema = Sniper({"--schema"});
    EXPECT_EQ(schema.code, 0);
    const auto j = nlohmann::json::parse(schema.out, nullptr, false);
    ASSERT_TRUE(j.is_object()) << schema.out.substr(0, 200);
    EXPECT_TRUE(j.contains("$schema"));
    EXPECT_NE(schema.out.find("\n  "), std::string::npos) << "pretty-printed";

    const Result help = Sniper({"--help"});
    EXPECT_EQ(help.code, 0);
    for (const char* option : {"--headless", "--scene", "--frames", "--dt", "--size", "--seed", "--data-dir", "--set",
                               "--trace", "--input", "--check", "--schema", "--help"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

TEST_F(SniperTest, SetGoesThroughTheSetterAfterTheLoadBeforeFrameOne) {
    app::Runner runner;
    std::vector<std::string> seen;
    runner.SetVariableSetter([&](std::string_view name, std::string_view value, std::string& error) {
        eng::World* w = eng::World::Current();
        const bool loaded = w && w->FindObject("Player") != nullptr;
        seen.push_back(std::string(name) + "=" + std::string(value) + " frame " +
                       std::to_string(w ? w->GetTime().frameCount : 99) + (loaded ? " loaded" : ""));
        if (name == "locked") error = "the variable is read-only";
        return name != "locked" && name != "unknown";
    });
    std::ostringstream out, err;
    const std::vector<std::string> base = {"--headless", "--frames", "1", "--data-dir", (dir / "data").string()};
    auto with = [&](std::vector<std::string> extra) {
        extra.insert(extra.begin(), base.begin(), base.end());
        return extra;
    };
    EXPECT_EQ(runner.Main(with({"--set", "zoom=3", "--set", "name=a b"}), out, err), 0) << err.str();
    EXPECT_EQ(seen, (Lines{"zoom=3 frame 0 loaded", "name=a b frame 0 loaded"}));

    err.str("");
    EXPECT_EQ(runner.Main(with({"--set", "unknown=1"}), out, err), 2);
    EXPECT_EQ(err.str(), "sniper: --set unknown: unknown global variable\n");
    err.str("");
    EXPECT_EQ(runner.Main(with({"--set", "locked=1"}), out, err), 2);
    EXPECT_EQ(err.str(), "sniper: --set locked: the variable is read-only\n");
}

} // namespace
