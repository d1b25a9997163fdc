/*
 * Databases are settings objects loaded by type name through the world's resource loader, and each
 * test points that loader at a different fixture folder. Together they cover the three outcomes of
 * a load: a file that reads well yields one shared cached asset, a missing file or loader yields a
 * new default per call, and a faulty file yields a default plus a logged error. Results are
 * compared by pointer to tell a cached asset from a fresh object, and by field to tell file values
 * from defaults.
 */
#include "framework/core/IDatabase.h"
#include "framework/core/DatabaseFeedback.h"
#include "framework/core/DatabaseGeneral.h"
#include "framework/core/DatabaseQuickstart.h"
#include "framework/core/RegisterCoreTypes.h"

#include "engine/core/Log.h"
#include "engine/scene/ResourceLoader.h"

#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Tavrin::Core::DatabaseGeneral;
using Tavrin::Core::IDatabase;

class IDatabaseTest : public test::WorldFixture {
protected:
    IDatabaseTest() { Tavrin::RegisterCoreTypes(); }
    // Detaches the loader while it still exists: this body runs before the members are destroyed,
    // and the world in the base class outlives them.
    ~IDatabaseTest() override { W().SetService<eng::ResourceLoader>(nullptr); }

    // Points the world at one fixture folder through a new loader. The path is relative, so the
    // tests depend on the working directory.
    void Content(const std::string& root) {
        resources = std::make_unique<eng::ResourceLoader>("tests/framework/core/fixtures/" + root);
        W().SetService<eng::ResourceLoader>(resources.get());
    }

    // Owns the loader; the world is handed a plain pointer to it.
    std::unique_ptr<eng::ResourceLoader> resources;
};

TEST_F(IDatabaseTest, AssetFilenameIsTheLastPieceOfTheTypeName) {
    // Everything up to the last dot is dropped, a name without dots is kept whole, and the flag
    // decides whether ".asset" is appended.
    EXPECT_EQ(IDatabase::GetAssetFilename("Tavrin.Core.DatabaseGeneral", false), "DatabaseGeneral");
    EXPECT_EQ(IDatabase::GetAssetFilename("Tavrin.Core.DatabaseGeneral", true), "DatabaseGeneral.asset");
    EXPECT_EQ(IDatabase::GetAssetFilename("Plain", true), "Plain.asset");
    EXPECT_EQ(IDatabase::GetAssetFilename<DatabaseGeneral>(false), "DatabaseGeneral");
}

TEST_F(IDatabaseTest, MissingAssetGivesAFreshDefaultOnEveryCall) {
    // The first pass has a loader but no file. The end of that pass clears the service, so the
    // second runs with no loader at all; both must behave alike.
    for (bool withLoader : {true, false}) {
        SCOPED_TRACE(withLoader ? "no such file" : "no resource loader");
        if (withLoader) Content("none");
        std::shared_ptr<DatabaseGeneral> a = IDatabase::LoadDatabase<DatabaseGeneral>();
        std::shared_ptr<DatabaseGeneral> b = DatabaseGeneral::Load();
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_NE(a, b);
        // Changes one default object and loads again: the new one still has the default true, so
        // the change stayed with the object it was made on.
        a->saveScenes = false;
        EXPECT_TRUE(DatabaseGeneral::Load()->saveScenes) << "nothing was stored";
        EXPECT_EQ(b->generalRenderMode, DatabaseGeneral::GENERAL_SCREEN_SPACE::ScreenSpaceOverlay);
        EXPECT_EQ(b->toolbarPositionX, 10.0f);
        EXPECT_FALSE(b->templateSimpleMessage);
        // Passing true turns off the fallback to a default, letting a caller find out whether the
        // asset exists.
        EXPECT_EQ(IDatabase::LoadDatabase<DatabaseGeneral>(true), nullptr) << "only load: none";
        W().SetService<eng::ResourceLoader>(nullptr);
    }
}

TEST_F(IDatabaseTest, ExistingAssetIsReadOnceAndCopiesAreDistinct) {
    Content("content");
    // The capture starts before the load so that an error logged while reading would be counted.
    eng::LogCapture log(W().GetLog());
    std::shared_ptr<DatabaseGeneral> asset = DatabaseGeneral::Load();
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
    EXPECT_EQ(asset->generalRenderMode, DatabaseGeneral::GENERAL_SCREEN_SPACE::WorldSpaceCamera);
    EXPECT_EQ(asset->touchstickMode, Tavrin::Core::TouchStickMode::Discrete);
    EXPECT_FALSE(asset->saveScenes);
    // The file sets X but not Y, so X reads 42.5 while Y below keeps its default of 10.
    EXPECT_EQ(asset->toolbarPositionX, 42.5f);
    EXPECT_EQ(asset->toolbarPositionY, 10.0f) << "left out: the default";
    EXPECT_EQ(asset->musicAudioMixer, "Music");
    ASSERT_TRUE(asset->templateSimpleMessage);
    EXPECT_EQ(asset->templateSimpleMessage.prototype->Name(), "SimpleMessage");
    EXPECT_FALSE(asset->templateFloatingMessage);
    EXPECT_EQ(IDatabase::LoadDatabase<DatabaseGeneral>(true), asset) << "the cached asset";

    std::shared_ptr<DatabaseGeneral> copy = IDatabase::LoadDatabaseCopy<DatabaseGeneral>();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, asset);
    EXPECT_EQ(copy->toolbarPositionX, 42.5f);
    // The asset holds false, so writing true to the copy would show in the next load if the two
    // shared their data.
    copy->saveScenes = true;
    EXPECT_FALSE(DatabaseGeneral::Load()->saveScenes) << "run-time changes never reach the asset";
}

TEST_F(IDatabaseTest, FileWithErrorsIsNamedAndGivesADefault) {
    Content("broken");
    eng::LogCapture log(W().GetLog());
    std::shared_ptr<DatabaseGeneral> db = DatabaseGeneral::Load();
    // A faulty file is reported in the log, not by a null result, so callers still get a usable
    // object.
    ASSERT_NE(db, nullptr);
    EXPECT_TRUE(db->saveScenes) << "nothing half-read";
    // The message gives the file name and then the path of the offending field inside the JSON.
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "DatabaseGeneral.json: /generalRenderMode: unknown"));
}

TEST_F(IDatabaseTest, FieldlessDatabasesLoadByTheirTypeNames) {
    using Tavrin::Core::DatabaseFeedback;
    using Tavrin::Core::DatabaseQuickstart;
    Content("content");
    eng::LogCapture log(W().GetLog());
    std::shared_ptr<DatabaseQuickstart> quickstart = DatabaseQuickstart::Load();
    ASSERT_NE(quickstart, nullptr);
    EXPECT_EQ(quickstart->path, "Tavrin/Databases/DatabaseQuickstart") << "read from its file";
    EXPECT_EQ(DatabaseQuickstart::Load(), quickstart) << "the cached asset";
    std::shared_ptr<DatabaseFeedback> feedback = DatabaseFeedback::Load();
    ASSERT_NE(feedback, nullptr);
    // The earlier result is still held here, so a new object can't reuse its address and pass for
    // the same one.
    EXPECT_NE(DatabaseFeedback::Load(), feedback) << "no file: a fresh default each time";
    // A missing file is a normal case and must not be logged as an error.
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);

    // Cleared first because replacing the loader destroys the old one, which the world would
    // otherwise still point to until the new one is set.
    W().SetService<eng::ResourceLoader>(nullptr);
    Content("broken");
    ASSERT_NE(DatabaseFeedback::Load(), nullptr);
    // With no fields declared, a key in the file is an error, which shows that the file is checked
    // even for an empty type.
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "DatabaseFeedback.json: /formUrl")) << "it has no fields";
}

} // namespace
