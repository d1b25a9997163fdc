/*
 * Checks how DatabaseGeneral obtains, keeps and replaces its data provider. The fixture installs a
 * ResourceLoader as a world service, and a test may register an asset loader on it before asking
 * the database for the provider. Without such a loader there is no provider to find.
 */
#include "framework/core/DatabaseGeneral.h"
#include "framework/core/DataProviderDefault.h"
#include "framework/core/IDataProvider.h"
#include "framework/core/RegisterCoreTypes.h"

#include "engine/scene/ResourceLoader.h"

#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Tavrin::Core::DatabaseGeneral;

class DatabaseGeneralTest : public test::WorldFixture {
protected:
    DatabaseGeneralTest() {
        Tavrin::RegisterCoreTypes();
        W().SetService<eng::ResourceLoader>(&resources);
    }
    // `resources` is destroyed before the base fixture and its world, so the service pointer is
    // cleared first; otherwise the world would hold a dangling pointer while shutting down.
    ~DatabaseGeneralTest() override { W().SetService<eng::ResourceLoader>(nullptr); }

    eng::ResourceLoader resources{"tests/framework/core/fixtures/none"};
};

using TestProvider = Tavrin::Core::DataProviderDefault;

TEST_F(DatabaseGeneralTest, DataProviderIsLoadedOnceAndCanBeReplaced) {
    int loads = 0;
    resources.RegisterAssetLoader(std::string(Tavrin::Core::IDataProvider::ASSET_TYPE),
                                  [&loads](eng::ResourceLoader&, std::string_view path) -> std::shared_ptr<eng::Asset> {
                                      // Other paths give null and are not counted, so `loads`
                                      // reflects requests for the provider alone.
                                      if (path != DatabaseGeneral::PROVIDER_PATH) return nullptr;
                                      ++loads;
                                      return std::make_shared<TestProvider>();
                                  });
    std::shared_ptr<DatabaseGeneral> db = DatabaseGeneral::Load();
    std::shared_ptr<Tavrin::Core::IDataProvider> provider = db->GetDataProvider();
    ASSERT_NE(provider, nullptr);
    // The second call must return the same object without loading again, so `loads` stays at 1.
    EXPECT_EQ(db->GetDataProvider(), provider);
    EXPECT_EQ(loads, 1);

    db->ChangeDataProvider(nullptr);
    EXPECT_EQ(db->GetDataProvider(), provider) << "none is ignored";
    auto other = std::make_shared<TestProvider>();
    db->ChangeDataProvider(other);
    EXPECT_EQ(db->GetDataProvider(), other);
}

TEST_F(DatabaseGeneralTest, MissingProviderLeavesNone) {
    EXPECT_EQ(DatabaseGeneral::Load()->GetDataProvider(), nullptr);
}

} // namespace
