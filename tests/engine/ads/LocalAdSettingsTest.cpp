/*
 * Checks that good ad settings come back with the right values and that bad ones come back as
 * nothing, with one error in the log. The good cases read the shipped file and parse JSON held in
 * memory. The bad cases run through a parameterised fixture that writes one text per case into a
 * temporary resource root, reads it through a ResourceLoader and compares the log entry word for
 * word.
 */
#include "engine/ads/LocalAdSettings.h"

#include "engine/core/Log.h"
#include "engine/scene/ResourceLoader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

using ::testing::ElementsAre;

TEST(LocalAdSettingsTest, TheShippedSettingsRead) {
    eng::Log log;
    eng::LogCapture capture(log);
    const eng::ResourceLoader resources("content");
    const auto settings = eng::ReadLocalAdSettings(resources, eng::LocalAdSettings::RESOURCE_PATH, log);
    ASSERT_TRUE(settings.has_value());
    // A successful read has to be silent: a single entry of whatever level fails this.
    EXPECT_THAT(capture.Entries(), ::testing::IsEmpty());
    EXPECT_THAT(settings->placements, ElementsAre("Interstitial_Android", "Interstitial_iOS"));
    EXPECT_FALSE(settings->start.fail || settings->fetch.fail || settings->present.fail);
}

TEST(LocalAdSettingsTest, AFileSetsEveryKindOfField) {
    eng::Log log;
    const auto s = eng::ParseLocalAdSettings(nlohmann::ordered_json::parse(R"({
        "fillRate": 0.25, "answerSeconds": 2, "adSeconds": 9, "skipAfterSeconds": 1, "playerSkips": true,
        "placements": ["A"], "present": {"fail": true, "error": "ALREADY_SHOWING", "message": "m"}})"),
                                             "x.json", log);
    ASSERT_TRUE(s.has_value());
    // Exact comparison works here because 0.25 and the whole numbers below have exact float
    // values.
    EXPECT_EQ(s->fillRate, 0.25f);
    EXPECT_EQ(s->answerSeconds, 2.0f);
    EXPECT_EQ(s->adSeconds, 9.0f);
    EXPECT_EQ(s->skipAfterSeconds, 1.0f);
    EXPECT_TRUE(s->playerSkips);
    EXPECT_THAT(s->placements, ElementsAre("A"));
    EXPECT_TRUE(s->present.fail);
    EXPECT_EQ(s->present.error, eng::AdShowError::AlreadyShowing);
    EXPECT_EQ(s->present.message, "m");
    EXPECT_FALSE(s->start.fail) << "what the file leaves out keeps its default";
}

struct BadFile {
    const char* name;
    const char* text;  // null: no file at all
    const char* error; // after "FILE: "

    // GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it
    // the output would be the raw bytes of the struct.
    friend void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }
};

class LocalAdSettingsFileTest : public ::testing::TestWithParam<BadFile> {
protected:
    // The process id keeps test processes that run side by side out of each other's folder, and
    // the first remove_all drops what an aborted run with the same id left behind. The name
    // Ads/Bad read below stands for res/Ads/Bad.json under this root.
    LocalAdSettingsFileTest()
        : root(std::filesystem::temp_directory_path() / ("tavrin-ad-settings-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "res" / "Ads");
    }
    ~LocalAdSettingsFileTest() override { std::filesystem::remove_all(root); }

    std::filesystem::path root;
};

TEST_P(LocalAdSettingsFileTest, IsRefusedWithAnErrorNamingTheFileAndThePointer) {
    const BadFile& c = GetParam();
    const std::filesystem::path file = root / "res" / "Ads" / "Bad.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // loader looks for it.
    if (c.text) std::ofstream(file) << c.text;
    eng::Log log;
    eng::LogCapture capture(log);
    const eng::ResourceLoader resources(root);

    EXPECT_FALSE(eng::ReadLocalAdSettings(resources, "Ads/Bad", log).has_value());
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].level, eng::LogLevel::Error);
    EXPECT_EQ(capture.Entries()[0].text, file.generic_string() + ": " + c.error);
}

// The name of a row becomes part of its test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, LocalAdSettingsFileTest,
    ::testing::Values(
        BadFile{"UnknownField", R"({"adSeconds": 5, "adSecs": 5})", "/adSecs: unknown field 'adSecs'"},
        BadFile{"UnknownNestedField", R"({"present": {"fial": true}})", "/present/fial: unknown field 'fial'"},
        BadFile{"WrongKind", R"({"adSeconds": "five"})", "/adSeconds: expected a number"},
        BadFile{"WrongKindInAList", R"({"placements": ["A", 3]})", "/placements/1: expected a string"},
        BadFile{"UnknownError", R"({"start": {"error": "OOPS"}})",
                "/start/error: unknown AdInitError value 'OOPS' (allowed: INTERNAL_ERROR, AD_BLOCKER_DETECTED, "
                "INVALID_GAME_ID)"},
        BadFile{"FillRateAboveOne", R"({"fillRate": 1.5})", "/fillRate: expected a number from 0 to 1"},
        BadFile{"NegativeSeconds", R"({"skipAfterSeconds": -1})",
                "/skipAfterSeconds: expected seconds from 0 to 1000000"},
        BadFile{"NotAnObject", R"([1, 2])", "expected an object of settings"},
        BadFile{"Missing", nullptr, "no such settings file"}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
