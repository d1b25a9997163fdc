/*
 * Checks how a settings component in a scene supplies the world's navigation with a mesh: built
 * from the colliders, taken from the shared cache, or read from a baked file. Each test adds the
 * component through Settings() or a scene file, usually steps a frame so that it can act, and then
 * looks at the mesh through Mesh() and PathAcross(). Faults are checked through the log or the
 * returned error text, together with what navigation falls back to. The baked files live in a
 * temporary content folder that is made and removed around each test.
 */
#include "engine/nav/NavSettings.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/nav/BakedFile.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/ResourceLoader.h"
#include "engine/scene/SceneFile.h"
#include "tests/engine/nav/NavFixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using eng::LogLevel;
using eng::Vector3;
using eng::nav::MeshCache;
using eng::nav::Navigation;
using eng::nav::NavSettings;
using eng::nav::Path;
using eng::nav::PathStatus;

/// A content folder of its own per test, with the World's resource loader over it.
class NavSettingsTest : public test::NavFixture {
protected:
    // The process id and the test name keep tests that run at the same time in separate folders.
    // Removing the folder first clears what an aborted run with the same name may have left, and
    // registering the types lets scene files name their components.
    NavSettingsTest()
        : content(fs::temp_directory_path() / ("navsettings-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          resources(content) {
        eng::RegisterPhysicsTypes();
        eng::nav::RegisterNavTypes();
        fs::remove_all(content);
        fs::create_directories(content / "res" / "nav");
        W().SetService<eng::ResourceLoader>(&resources);
    }
    ~NavSettingsTest() override {
        // The service is a plain pointer to a member of this class, and members here are destroyed
        // before the base fixture. The world must be detached from it first or it would hold a
        // dangling pointer.
        W().SetService<eng::ResourceLoader>(nullptr);
        fs::remove_all(content);
    }

    // An empty path means building from the scene. Fields may still be changed on the returned
    // component before the next frame, as the slope test does.
    NavSettings& Settings(std::string baked = {}) {
        auto& s = W().CreateObject("Nav").AddComponent<NavSettings>();
        s.bakedMesh = std::move(baked);
        return s;
    }
    /// The mesh the World's navigation uses now.
    const eng::nav::WalkMesh* Mesh() const {
        // Null stands both for no navigation at all and for navigation without a mesh. The raw
        // pointer lets tests compare identity, which tells a reused mesh from an equal one built
        // again.
        const Navigation* nav = Navigation::Of(*world);
        return nav ? nav->Mesh().get() : nullptr;
    }
    // The ends lie on both sides of the standard wall, so a complete path has to go round it.
    PathStatus PathAcross() {
        Path path;
        return eng::nav::CalculatePath(W(), {-5, 0, 0}, {5, 0, 0}, path);
    }

    // Must stay declared before `resources`, which is constructed from it.
    fs::path content;
    eng::ResourceLoader resources;
};

TEST_F(NavSettingsTest, ASceneFileTurnsNavigationOnWithItsCollidersBeforeTheFirstUpdate) {
    // The agent is listed before the floor and the wall so that it is enabled ahead of them. The
    // inactive object is a strip along z = 0 that covers both ends of PathAcross(), so counting it
    // by mistake would spoil that path.
    const char* text = R"({"objects": [
        {"id": "nav", "name": "Nav", "components": [{"type": "NavSettings", "cellSize": 0.25, "agentRadius": 0.4}]},
        {"id": "walker", "name": "Walker", "position": [-5, 0, 0], "components": [{"type": "NavAgent"}]},
        {"id": "floor", "name": "Floor", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
        {"id": "wall", "name": "Wall", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "size": [1, 2, 12]}]},
        {"id": "off", "name": "Off", "active": false, "position": [0, 1, 0],
         "components": [{"type": "BoxCollider", "size": [30, 2, 0.5]}]}]})";
    // No floor of the fixture's here: the file brings its own.
    W().Destroy(*W().FindObject("Floor"));
    // Lets the removal finish, so that the file's own floor is the only one when the mesh is
    // gathered.
    Frames(1);
    std::vector<eng::LoadError> errors;
    auto file = eng::SceneFile::Parse(text, "content/scenes/Nav.json", resources, errors);
    ASSERT_TRUE(file) << (errors.empty() ? "" : errors.front().ToString());
    file->Instantiate(W(), *W().ActiveScene());
    // Checked before any frame runs: instantiating the scene alone has to turn navigation on.
    ASSERT_NE(Navigation::Of(W()), nullptr);
    // The agent asked for the mesh while the load was enabling it, before the floor and the wall had their hooks: the
    // mesh holds them all the same.
    auto* walker = W().FindObject("Walker")->GetComponent<eng::nav::NavAgent>();
    EXPECT_TRUE(walker->IsOnNavMesh());
    ASSERT_TRUE(walker->SetDestination({5, 0, 0}));
    EXPECT_GT(walker->RemainingDistance(), 15.0f) << "around the wall";

    Frames(1);
    ASSERT_NE(Mesh(), nullptr);
    EXPECT_EQ(Mesh()->Settings().cellSize, 0.25f);
    EXPECT_EQ(Mesh()->Settings().agentRadius, 0.4f);
    EXPECT_EQ(PathAcross(), PathStatus::Complete) << "around the wall; the inactive barrier does not count";

    // Switching the object off removes navigation at once, without a frame, and path queries then
    // report Invalid.
    W().FindObject("Nav")->SetActive(false);
    EXPECT_EQ(Navigation::Of(W()), nullptr);
    EXPECT_EQ(PathAcross(), PathStatus::Invalid);
}

TEST_F(NavSettingsTest, SettingsOutOfRangeLeaveNavigationWithoutAMesh) {
    eng::LogCapture log(W().GetLog());
    // The slope is set after the component was added but before the frame in which the settings
    // are checked.
    Settings().build.maxSlope = 90;
    Frames(1);
    EXPECT_EQ(Mesh(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "NavSettings of 'Nav': maxSlope must be between 0 and 89.9"));
}

TEST_F(NavSettingsTest, AnUnchangedSceneReusesItsMeshAndAChangedOneBuildsAgain) {
    eng::BoxCollider& wall = Wall();
    NavSettings& settings = Settings();
    Frames(1);
    const eng::nav::WalkMesh* first = Mesh();
    ASSERT_NE(first, nullptr);
    // The counters belong to the shared cache and are compared as absolute numbers, so they have
    // to be at zero when a test begins.
    EXPECT_EQ(MeshCache::Shared().Builds(), 1);

    // The scene loaded again: new objects, same numbers.
    W().Destroy(settings.Object());
    Frames(1);
    EXPECT_EQ(Mesh(), nullptr);
    NavSettings& again = Settings();
    Frames(1);
    // The same address together with an unchanged build count shows that the cached mesh itself
    // came back, not a copy with equal content.
    EXPECT_EQ(Mesh(), first);
    EXPECT_EQ(MeshCache::Shared().Builds(), 1);
    EXPECT_EQ(MeshCache::Shared().Hits(), 1);

    // Moving the wall changes the input of the build, and Rebuild() asks for a mesh that matches
    // it.
    wall.GetTransform().SetPosition({2, 1, 0});
    again.Rebuild();
    Frames(1);
    ASSERT_NE(Mesh(), nullptr);
    EXPECT_NE(Mesh(), first);
    EXPECT_EQ(MeshCache::Shared().Builds(), 2);

    // Back at the old position the input equals the first one again. The cache therefore has to
    // keep more than the latest mesh, and the result is there right after Rebuild(), with no frame
    // between.
    wall.GetTransform().SetPosition({0, 1, 0});
    again.Rebuild();
    EXPECT_EQ(Mesh(), first) << "still cached";
    EXPECT_EQ(MeshCache::Shared().Builds(), 2);
}

TEST_F(NavSettingsTest, ABakedMeshIsReadInsteadOfBuilding) {
    Wall();
    // This build goes around the cache, so the build count further down can still be expected to
    // be 0.
    auto built = BuildMesh();
    ASSERT_TRUE(built);
    std::string error;
    ASSERT_TRUE(eng::nav::WriteBakedFile(*built, content / "res" / "nav" / "Yard.navmesh", error)) << error;
    // Nothing left to build from: only the baked file can give the mesh.
    W().Destroy(*W().FindObject("Floor"));
    // With the wall gone too, a mesh made from the scene could not match the hash and the polygon
    // count of the baked one.
    W().Destroy(*W().FindObject("Wall"));
    Frames(1);

    // The name has neither root folder nor extension; it stands for res/nav/Yard.navmesh in the
    // content folder.
    Settings("nav/Yard");
    Frames(1);
    ASSERT_NE(Mesh(), nullptr);
    EXPECT_EQ(MeshCache::Shared().Builds(), 0);
    EXPECT_EQ(Mesh()->InputHash(), built->InputHash());
    EXPECT_EQ(Mesh()->PolygonCount(), built->PolygonCount());
    EXPECT_EQ(PathAcross(), PathStatus::Complete);
}

TEST_F(NavSettingsTest, ABakedFileThatCannotBeUsedIsNamedAndTheSceneBuiltInstead) {
    Wall();
    auto built = BuildMesh();
    ASSERT_TRUE(built);
    const std::string good = built->Bake();
    eng::nav::BakedHeader header;
    // A view owns nothing, so the bytes it refers to have to outlive the cases that copy from it.
    std::string_view tile;
    std::string error;
    ASSERT_TRUE(eng::nav::DecodeBaked(good, header, tile, error)) << error;

    struct Case {
        const char* what;
        // A function rather than a string, so each damaged variant is made only when its turn
        // comes.
        std::function<std::string()> bytes;
        const char* error;
    };
    // XOR with a nonzero value always changes the byte, so the copy is sure to differ from the
    // good file in exactly one place.
    auto flipped = [&](std::size_t at) {
        std::string b = good;
        b[at] = static_cast<char>(b[at] ^ 0x5a);
        return b;
    };
    // Overwrites one int inside the tile data and encodes the file anew. A plain flip there is
    // reported as a checksum mismatch, while these cases expect a complaint about counts, so the
    // bad number has to get past the checksum to be tested. memcpy avoids an unaligned int write
    // into the character buffer.
    auto retiled = [&](std::size_t at, int value) {
        std::string t(tile);
        std::memcpy(t.data() + at, &value, sizeof value);
        return eng::nav::EncodeBaked(header, t);
    };
    // Each row expects a different part of the reader to object, so the text fragment shows that
    // the right check caught the damage and not merely that reading failed.
    const std::vector<Case> cases = {
        {"empty", [] { return std::string(); }, "not a baked navigation mesh"},
        {"another format", [] { return std::string("{\"objects\": []}"); }, "not a baked navigation mesh"},
        {"header cut short", [&] { return good.substr(0, 30); }, "truncated header"},
        {"a later version", [&] { return flipped(4); }, "format version"},
        {"settings out of range", [&] { return flipped(8 + 16 + 3); }, "settings: cellSize must be"},
        {"data cut short", [&] { return good.substr(0, good.size() - 8); }, "the header announces"},
        {"a byte too many", [&] { return good + "x"; }, "the header announces"},
        {"a damaged byte", [&] { return flipped(good.size() - 5); }, "checksum mismatch"},
        {"counts that lie", [&] { return retiled(24, 100000); }, "counts"},
        {"a count out of range", [&] { return retiled(28, -1); }, "count out of range"},
    };
    const fs::path file = content / "res" / "nav" / "Bad.navmesh";
    for (const Case& c : cases) {
        {
            // The inner scope closes the stream, which flushes the bytes before the file is read.
            // Truncation matters because the cases share one file, and a longer earlier one would
            // leave its tail behind.
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            const std::string bytes = c.bytes();
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        // Otherwise a message left from the case before could satisfy the checks below.
        error.clear();
        EXPECT_FALSE(eng::nav::ReadBakedFile(file, error)) << c.what;
        // rfind from position 0 can match only at the very start, so this asks whether the message
        // begins with the file's path.
        EXPECT_EQ(error.rfind(file.generic_string() + ": ", 0), 0u) << c.what << ": " << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }

    eng::LogCapture log(W().GetLog());
    // The file still holds the last damaged variant from the loop. The floor and the wall are in
    // the scene this time, so a mesh can be built in its place.
    Settings("nav/Bad");
    Frames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "NavSettings of 'Nav': " + file.generic_string() + ": "));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "building from the scene instead"));
    ASSERT_NE(Mesh(), nullptr);
    EXPECT_EQ(PathAcross(), PathStatus::Complete);

    log.Clear();
    // The path climbs out of the content folder, and it has to be reported as a bad reference
    // rather than as a file that cannot be read.
    Settings("../outside").Object().SetName("Nav2");
    Frames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "bakedMesh '../outside' is not a resource path inside the content"));
}

} // namespace
