#pragma once

#include "framework/localization/LocalizationManager.h"
#include "framework/localization/RegisterLocalizationTypes.h"

#include "engine/core/Log.h"
#include "engine/scene/ResourceLoader.h"

#include "tests/support/WorldFixture.h"

#include <memory>
#include <string>

namespace test {

/// A World whose resources come from tests/framework/localization/fixtures/<root> ("three": English first,
/// Russian and Greek; "duplicate": a key listed twice; "none": no database), or the shipped content with
/// "content", with its log captured.
class LocalizationFixture : public WorldFixture {
protected:
    explicit LocalizationFixture(const std::string& root = "three")
        : resources(root == "content" ? std::string("content") : "tests/framework/localization/fixtures/" + root),
          log(W().GetLog()) {
        Tavrin::RegisterLocalizationTypes();
        W().SetService<eng::ResourceLoader>(&resources);
    }
    ~LocalizationFixture() override { W().SetService<eng::ResourceLoader>(nullptr); }

    Tavrin::Localization::LocalizationManager& Manager() {
        auto* manager = Tavrin::Localization::LocalizationManager::Instance();
        EXPECT_NE(manager, nullptr);
        return *manager;
    }

    eng::ResourceLoader resources;
    eng::LogCapture log;
};

} // namespace test
