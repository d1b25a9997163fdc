/*
 * Tests how ResourceLoader turns content paths into files, parsed JSON, templates and assets, on a
 * content folder that each test gets to itself. Paths must stay below that folder, both as text
 * and after links are followed, and failures are reported through the log or an error list that
 * names the file. Templates and assets are cached after the first successful load, the prototypes
 * separately for each World. Tests write their files first and then ask the loader, and some
 * delete a file afterwards to show that the cache answers.
 */
#include "engine/scene/ResourceLoader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/scene/SceneFile.h"
#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Two references, so that a test can point both at one template and see whether they share a
// prototype.
class ResHolder : public eng::Behavior {
public:
    eng::TemplateRef shot;
    eng::TemplateRef spare;
    template <class V> void Fields(V& v) {
        v("shot", shot);
        v("spare", spare);
    }
};

class ResMark : public eng::Behavior {
public:
    // Stays false as long as the hook has not run, which is what a prototype waiting in the cache
    // must show.
    bool created = false;
    void OnCreated() override { created = true; }
};

struct Blob : eng::Asset {
    std::string text;
};

/// A content folder of its own per test, removed afterwards.
class ResourceLoaderTest : public test::WorldFixture {
protected:
    ResourceLoaderTest() {
        static std::atomic<int> next{0};
        // The process id keeps test processes running side by side apart, and the counter keeps
        // the tests within one process apart.
        root = fs::temp_directory_path() / ("tavrin-res-" + std::to_string(::getpid()) + "-" + std::to_string(next++));
        fs::create_directories(root / "res" / "templates");
        fs::create_directories(root / "scenes");
        auto& r = eng::TypeRegistry::Instance();
        r.Register<ResHolder, eng::Behavior>("ResHolder", "Tests.Scene");
        r.Register<ResMark, eng::Behavior>("ResMark", "Tests.Scene");
    }
    ~ResourceLoaderTest() override {
        std::error_code ec;
        // The overload with an error code does not throw on a file system error, and an exception
        // leaving a destructor would end the program.
        fs::remove_all(root, ec);
    }

    void Write(const fs::path& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        // Binary mode leaves line ends and NUL bytes as given, which the tests on byte offsets
        // need. The stream is a temporary, so the file is closed and complete when the statement
        // ends.
        std::ofstream(root / rel, std::ios::binary) << text;
    }

    fs::path root;
};

TEST_F(ResourceLoaderTest, ResourcePathsStayInsideTheResourceFolder) {
    eng::ResourceLoader res(root);
    EXPECT_EQ(res.Resolve("templates/Bullet", ".json"), root / "res" / "templates/Bullet.json");
    // The dot belongs to a folder name. It is neither taken for an extension nor mistaken for a
    // step such as "." or "..".
    EXPECT_EQ(res.Resolve("a.b/c", ""), root / "res" / "a.b/c");
    // Refused on their text alone, even where the result would stay inside, as with "a/./b". The
    // last one is built with a length, since a plain literal would stop at the NUL.
    for (std::string_view bad :
         std::initializer_list<std::string_view>{"", "/etc/passwd", "..", "../x", "a/../../x", "a/./b", "./a", "a\\b",
                                                 "a//b", "a/", std::string_view("a\0b", 3)}) {
        SCOPED_TRACE(std::string(bad));
        EXPECT_FALSE(res.Resolve(bad, ".json"));
        EXPECT_FALSE(res.LoadText(bad, ".json"));
    }
    EXPECT_EQ(res.ScenePath("Range"), root / "scenes" / "Range.json");
    // A scene is a single name, not a path, so separators are refused here as well. "..x" is
    // refused too, although it is no step upwards.
    for (std::string_view bad :
         std::initializer_list<std::string_view>{"", ".", "..", "a/b", "a\\b", "..x", std::string_view("a\0b", 3)}) {
        SCOPED_TRACE(std::string(bad));
        EXPECT_FALSE(res.ScenePath(bad));
    }
}

// Confinement goes by where a path leads, links followed, not by its text alone.
TEST_F(ResourceLoaderTest, LinksAreFollowedOnlyInsideTheContentFolder) {
    // Lies beside the content folder and shares its name as a prefix, so a check that compared the
    // two paths only as strings would let it through.
    const fs::path outside = root.string() + "-outside";
    fs::remove_all(outside);
    const std::string shot = R"({"objects": [{"id": "s", "name": "Shot"}]})";
    Write("res/templates/Own.json", shot);
    Write("res/data/good.json", R"({"a": 1})");
    fs::create_directories(outside / "templates");
    std::ofstream(outside / "templates" / "Shot.json") << shot;
    // The file really exists, so a refusal below cannot be put down to a missing file.
    std::ofstream(outside / "data.json") << R"({"secret": true})";
    fs::create_symlink(outside / "templates" / "Shot.json", root / "res" / "templates" / "Stolen.json");
    fs::create_symlink(outside / "data.json", root / "res" / "data" / "stolen.json");
    // Here the folder is the link and the file inside it an ordinary one; looking at the last part
    // of the path alone would miss it.
    fs::create_directory_symlink(outside / "templates", root / "res" / "loot");
    fs::create_symlink("../../..", root / "res" / "data" / "up"); // the folder above the content folder
    // A relative target counts from the link's own folder, so this leads to Own.json beside it and
    // stays inside.
    fs::create_symlink("Own.json", root / "res" / "templates" / "Alias.json");
    fs::create_directory_symlink("templates", root / "res" / "same");

    eng::ResourceLoader res(root);
    for (const char* escaping : {"templates/Stolen", "data/stolen", "loot/Shot"}) {
        SCOPED_TRACE(escaping);
        EXPECT_FALSE(res.Resolve(escaping, ".json"));
        EXPECT_FALSE(res.LoadText(escaping, ".json"));
        std::vector<eng::LoadError> errors;
        // The same refusal has to come through every way in: as an empty result, as a problem
        // text, and below as a logged error.
        EXPECT_EQ(res.CheckTemplate(escaping, errors).problem,
                  fmt::format("'{}' leads outside the content folder", escaping));
        eng::LogCapture log(W().GetLog());
        EXPECT_FALSE(res.LoadJson(escaping, W().GetLog()));
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "leads outside the content folder"));
    }
    // Climbs out through the link "up" and comes down again into the outside folder. The text
    // contains no "..", so only following the link shows where it leads.
    const std::string aboveContent = "data/up/" + outside.filename().string() + "/data";
    EXPECT_FALSE(res.LoadText(aboveContent, ".json"));

    for (const char* inside : {"templates/Own", "templates/Alias", "same/Own"}) {
        SCOPED_TRACE(inside);
        std::vector<eng::LoadError> errors;
        EXPECT_TRUE(res.CheckTemplate(inside, errors).file);
        EXPECT_TRUE(errors.empty());
    }
    EXPECT_TRUE(res.LoadJson("data/good", W().GetLog()));

    // The content folder itself may be a link.
    const fs::path linkedRoot = root.string() + "-link";
    fs::remove_all(linkedRoot);
    // The limit has to be taken from where the root really lies; otherwise files reached through
    // this link would appear to be outside.
    fs::create_directory_symlink(root, linkedRoot);
    eng::ResourceLoader viaLink(linkedRoot);
    EXPECT_TRUE(viaLink.LoadText("templates/Alias", ".json"));
    EXPECT_FALSE(viaLink.LoadText("templates/Stolen", ".json"));
    // Removes the link itself and not the folder it leads to, which the fixture still has to clean
    // up.
    fs::remove(linkedRoot);
    fs::remove_all(outside);
}

TEST_F(ResourceLoaderTest, MissingJsonGivesNoneAndMalformedJsonLogsTheFile) {
    eng::ResourceLoader res(root);
    Write("res/data/good.json", R"({"a": [1, 2]})");
    Write("res/data/bad.json", "{\"a\": \n [1, 2}");
    eng::LogCapture log(W().GetLog());
    auto good = res.LoadJson("data/good", W().GetLog());
    ASSERT_TRUE(good);
    EXPECT_EQ((*good)["a"][1], 2);
    EXPECT_FALSE(res.LoadJson("data/none", W().GetLog()));
    // Counted before the malformed file is read: a missing file is an ordinary answer and logs no
    // error.
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
    EXPECT_FALSE(res.LoadJson("data/bad", W().GetLog()));
    // The second line is " [1, 2}", and its seventh character is the brace that closes a bracket.
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "res/data/bad.json: not JSON: parse error at line 2, column 7"));
}

TEST_F(ResourceLoaderTest, JsonDepthIsBounded) {
    std::string error;
    // Exactly at the limit. One more level, below, fails at the 201st bracket.
    std::string ok = std::string(200, '[') + std::string(200, ']');
    EXPECT_TRUE(eng::ParseBoundedJson(ok, error)) << error;
    std::string deep = std::string(201, '[') + std::string(201, ']');
    EXPECT_FALSE(eng::ParseBoundedJson(deep, error));
    EXPECT_EQ(error, "nested deeper than 200 levels at line 1, column 201");
    // Brackets inside strings are text, not nesting.
    std::string quoted = "[\"" + std::string(300, '[') + "\\\"[\"]";
    // The escaped quote does not end the string, so the bracket after it is still text. A scan
    // that ignored the backslash would lose track of where the string stops.
    EXPECT_TRUE(eng::ParseBoundedJson(quoted, error)) << error;
    EXPECT_FALSE(eng::ParseBoundedJson(std::string(100000, '{'), error));
}

// The parser stops at a NUL byte as at the end of the text: what follows one must not pass unseen.
TEST_F(ResourceLoaderTest, BytesAfterTheJsonValueAreRefused) {
    using namespace std::string_literals;
    struct Case {
        std::string text;
        std::string error; // how the error starts; empty: parses
    };
    const Case cases[] = {
        {"{\"objects\":[]}\0garbage"s, "unexpected bytes after the JSON value at line 1, column 15 (byte offset 14)"},
        {"{\"objects\":[]}\n \n\0"s, "unexpected bytes after the JSON value at line 3, column 1 (byte offset 17)"},
        {"{\"objects\":[]} \n"s, ""},
        {"{\"objects\":[]} x"s, "parse error at line 1, column 16: syntax error while parsing value"},
        {"\0{}"s, "parse error at line 1, column 1: syntax error while parsing value - unexpected end of input"},
        {"{\"a\":\"b\0c\"}"s, "parse error at line 1, column 8: syntax error while parsing value - invalid string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_EQ(eng::ParseBoundedJson(c.text, error).has_value(), c.error.empty());
        // An empty expectation is a prefix of anything, so this also holds for the text that
        // parses.
        EXPECT_TRUE(error.starts_with(c.error)) << error;
        if (c.error.starts_with("unexpected")) {
            // Compared in full, while the syntax errors are checked just by their beginning
            // because they go on with more detail.
            EXPECT_EQ(error, c.error);
        }
    }

    // Every reader of content names the file.
    Write("scenes/Nul.json", "{\"objects\":[]}\0garbage"s);
    // Both halves are valid on their own; a reader that stopped at the NUL would return the first
    // and hide the second.
    Write("res/data/nul.json", "{\"a\":1}\0{\"b\":2}"s);
    eng::ResourceLoader res(root);
    std::vector<eng::LoadError> errors;
    EXPECT_FALSE(eng::SceneFile::Load(root / "scenes/Nul.json", res, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].ToString(), (root / "scenes/Nul.json").generic_string() +
                                        ": not JSON: unexpected bytes after the JSON value at line 1, column 15 "
                                        "(byte offset 14)");
    eng::LogCapture log(W().GetLog());
    EXPECT_FALSE(res.LoadJson("data/nul", W().GetLog()));
    EXPECT_TRUE(
        log.Contains(eng::LogLevel::Error, "res/data/nul.json: not JSON: unexpected bytes after the JSON value"));
}

TEST_F(ResourceLoaderTest, TemplateIsParsedAndBuiltOnceAndCached) {
    Write(
        "res/templates/Shot.json",
        R"({"objects": [{"id": "s", "name": "Shot", "components": [{"type": "ResMark"}], "children": [{"id": "c"}]}]})");
    // Both fields name the same template, which should be built once and shared.
    Write("scenes/S.json", R"({"objects": [{"id": "h", "components": [{"type": "ResHolder",
          "shot": {"template": "templates/Shot"}, "spare": {"template": "templates/Shot"}}]}]})");
    eng::ResourceLoader res(root);
    std::vector<eng::LoadError> errors;
    auto file = eng::SceneFile::Load(root / "scenes/S.json", res, errors);
    ASSERT_TRUE(file) << (errors.empty() ? "" : errors[0].ToString());
    // The template file is read once: later loads come from the cache.
    fs::remove(root / "res/templates/Shot.json");

    std::size_t before = W().ObjectCount();
    // Builds the scene from the parsed file. The template's own file is already gone, so its
    // prototype has to come from what was read during Load.
    auto roots = file->Instantiate(W(), W().CreateScene("S"));
    auto* h = roots[0]->GetComponent<ResHolder>();
    ASSERT_TRUE(h->shot);
    EXPECT_EQ(h->shot.prototype, h->spare.prototype);
    EXPECT_EQ(W().ObjectCount(), before + 3); // the holder, and the prototype with its child
    auto again = res.LoadTemplate("templates/Shot", W());
    EXPECT_EQ(again, h->shot.prototype);
    EXPECT_EQ(W().ObjectCount(), before + 3);
    EXPECT_EQ(again->Name(), "Shot");
    EXPECT_EQ(again->GetScene(), nullptr);
    // A prototype's hooks must not run; they belong to the copies made from it.
    EXPECT_FALSE(again->GetComponent<ResMark>()->created);

    // Another World gets a prototype of its own.
    h = nullptr;
    // These point into the World that is about to be destroyed.
    roots.clear();
    world.reset(); // the next World may well take the same address
    world = std::make_unique<eng::World>();
    W().GetLog().SetEcho(false);
    auto fresh = res.LoadTemplate("templates/Shot", W());
    ASSERT_TRUE(fresh);
    // The old prototype is still held by again, so its memory cannot have been reused and
    // different addresses really mean different objects.
    EXPECT_NE(fresh, again);
    EXPECT_EQ(&fresh->GetWorld(), &W());
    // The prototype and its child. The scene's holder was not built in this World.
    EXPECT_EQ(W().ObjectCount(), 2u);
}

TEST_F(ResourceLoaderTest, BadTemplateLogsItsErrorsAndGivesNone) {
    Write("res/templates/Bad.json", R"({"objects": [{"id": "x", "components": [{"type": "Nope"}]}]})");
    eng::ResourceLoader res(root);
    eng::LogCapture log(W().GetLog());
    // Three different failures: a file with bad content, a file that is not there, and a path that
    // is refused before a file is looked for.
    EXPECT_EQ(res.LoadTemplate("templates/Bad", W()), nullptr);
    EXPECT_EQ(res.LoadTemplate("templates/None", W()), nullptr);
    EXPECT_EQ(res.LoadTemplate("../Bad", W()), nullptr);
    // The message gives the file and then the place within it, as a path of keys and indices down
    // to the faulty value.
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error,
                             "res/templates/Bad.json: /objects/0/components/0/type: unknown component type 'Nope'"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Template 'templates/None' couldn't be loaded: no template file"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "not a valid resource path"));
    // A failed build leaves no partly made prototype in the World.
    EXPECT_EQ(W().ObjectCount(), 0u);
}

TEST_F(ResourceLoaderTest, AssetsLoadOnceThroughTheirTypesLoader) {
    Write("res/notes/a.txt", "alpha");
    eng::ResourceLoader res(root);
    int calls = 0;
    // Returns an empty pointer when the file is missing. Both returns spell out the base type,
    // because a lambda without a declared return type needs them to agree.
    res.RegisterAssetLoader("Blob", [&calls](eng::ResourceLoader& r, std::string_view path) {
        ++calls;
        auto text = r.LoadText(path, ".txt");
        if (!text) return std::shared_ptr<eng::Asset>();
        auto b = std::make_shared<Blob>();
        b->text = *text;
        return std::shared_ptr<eng::Asset>(b);
    });
    auto a = res.LoadAsset("Blob", "notes/a");
    ASSERT_TRUE(a);
    EXPECT_EQ(static_cast<Blob&>(*a).text, "alpha");
    // The function above does not set the path, so LoadAsset fills it in.
    EXPECT_EQ(a->path, "notes/a");
    // The same object again, and the count of calls shows that it came from the cache.
    EXPECT_EQ(res.LoadAsset("Blob", "notes/a"), a);
    EXPECT_EQ(calls, 1);

    EXPECT_FALSE(res.LoadAsset("Sound", "notes/a")); // no loader for the type
    EXPECT_FALSE(res.LoadAsset("Blob", "../a"));     // refused before the loader runs
    EXPECT_EQ(calls, 1);
    // A missing asset is not remembered: it may appear later.
    EXPECT_FALSE(res.LoadAsset("Blob", "notes/b"));
    // Now that the file exists, the same request goes back to the loader function and succeeds.
    Write("res/notes/b.txt", "beta");
    EXPECT_TRUE(res.LoadAsset("Blob", "notes/b"));
}

} // namespace
