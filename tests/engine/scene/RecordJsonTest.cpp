#include "engine/scene/RecordJson.h"
#include "engine/scene/ResourceLoader.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace eng {
namespace {

std::uint32_t Bits(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

/// A float through the whole path of a saved record: into JSON, to text, parsed, out of JSON.
std::optional<float> ThroughText(float v, std::string* text = nullptr) {
    RecordJson json = RecordJson::array({FloatToRecord(v)});
    const std::string dumped = DumpRecordJson(json);
    if (text) *text = dumped;
    std::string error;
    std::optional<RecordJson> back = ParseRecordJson(dumped, error);
    if (!back) {
        ADD_FAILURE() << dumped << ": " << error;
        return std::nullopt;
    }
    return FloatFromRecord((*back)[0]);
}

TEST(RecordJson, SpecialFloatsComeBackBitForBit) {
    const float cases[] = {0.0f,
                           -0.0f,
                           std::numeric_limits<float>::denorm_min(),
                           -std::numeric_limits<float>::denorm_min(),
                           FLT_MIN,
                           FLT_MAX,
                           -FLT_MAX,
                           0.1f,
                           16777217.0f, // not a float: 16777216
                           1.0f / 3.0f,
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity()};
    for (float v : cases) {
        std::string text;
        const std::optional<float> back = ThroughText(v, &text);
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(Bits(*back), Bits(v)) << text;
        EXPECT_EQ(text.find("null"), std::string::npos) << text;
    }
    std::string text;
    const std::optional<float> nan = ThroughText(std::numeric_limits<float>::quiet_NaN(), &text);
    ASSERT_TRUE(nan);
    EXPECT_TRUE(std::isnan(*nan));
    EXPECT_EQ(text, "[\"nan\"]");
    EXPECT_EQ(DumpRecordJson(RecordJson::array({FloatToRecord(0.1f), FloatToRecord(-INFINITY)})), "[0.1,\"-inf\"]")
        << "shortest text, not the double's 0.10000000149011612";
}

TEST(RecordJson, MillionRandomBitPatternsComeBackBitForBit) {
    std::mt19937 rng(20240611);
    constexpr int BATCHES = 100;
    constexpr int PER_BATCH = 10000;
    for (int batch = 0; batch < BATCHES; ++batch) {
        std::vector<std::uint32_t> bits(PER_BATCH);
        RecordJson array = RecordJson::array();
        for (std::uint32_t& b : bits) {
            b = rng();
            float v;
            std::memcpy(&v, &b, sizeof v);
            array.push_back(FloatToRecord(v));
        }
        std::string error;
        const std::optional<RecordJson> back = ParseRecordJson(DumpRecordJson(array), error);
        ASSERT_TRUE(back) << error;
        for (int i = 0; i < PER_BATCH; ++i) {
            float v;
            std::memcpy(&v, &bits[static_cast<std::size_t>(i)], sizeof v);
            const std::optional<float> f = FloatFromRecord((*back)[static_cast<std::size_t>(i)]);
            ASSERT_TRUE(f) << bits[static_cast<std::size_t>(i)];
            if (std::isnan(v))
                ASSERT_TRUE(std::isnan(*f));
            else
                ASSERT_EQ(Bits(*f), bits[static_cast<std::size_t>(i)]) << (*back)[static_cast<std::size_t>(i)].dump();
        }
    }
}

TEST(RecordJson, ReadsNumbersAndTheThreeTextsOnly) {
    struct Case {
        const char* text;
        std::optional<float> value; // none: refused
    };
    const Case cases[] = {
        {"[1]", 1.0f},
        {"[-7]", -7.0f},
        {"[16777217]", 16777216.0f},           // an integer rounds to the nearest float
        {"[18446744073709551615]", 1.8446744e19f}, // the largest unsigned integer JSON gives
        {"[1e-50]", 0.0f},                     // underflow rounds to zero, as a float reader would
        {"[\"nan \"]", std::nullopt},
        {"[\"Infinity\"]", std::nullopt},
        {"[true]", std::nullopt},
        {"[null]", std::nullopt},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::optional<RecordJson> json = ParseRecordJson(c.text, error);
        ASSERT_TRUE(json) << c.text << ": " << error;
        const std::optional<float> v = FloatFromRecord((*json)[0]);
        EXPECT_EQ(v.has_value(), c.value.has_value()) << c.text;
        if (v && c.value) {
            EXPECT_EQ(*v, *c.value) << c.text;
        }
    }
    // Beyond the float range the text does not parse at all.
    for (const char* huge : {"[1e39]", "[-1e400]", "[340282357000000000000000000000000000000]"}) {
        std::string error;
        EXPECT_FALSE(ParseRecordJson(huge, error)) << huge;
        EXPECT_NE(error.find("overflow"), std::string::npos) << error;
    }
}

TEST(RecordJson, ParsingKeepsTheBoundsOfContentFiles) {
    std::string error;
    EXPECT_FALSE(ParseRecordJson("{\"a\":[1,2", error));
    EXPECT_FALSE(error.empty());
    const std::string deep = std::string(MAX_JSON_DEPTH + 1, '[') + std::string(MAX_JSON_DEPTH + 1, ']');
    EXPECT_FALSE(ParseRecordJson(deep, error));
    EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;
    EXPECT_FALSE(ParseRecordJson(std::string("{}\0{}", 5), error));
    EXPECT_TRUE(ParseRecordJson(std::string(MAX_JSON_DEPTH, '[') + std::string(MAX_JSON_DEPTH, ']'), error)) << error;
}

TEST(RecordJson, TextThatIsNotUtf8StillDumpsToJsonThatParses) {
    const std::string dumped = DumpRecordJson(RecordJson::object({{"name", std::string("bad \xff byte")}}));
    std::string error;
    const std::optional<RecordJson> back = ParseRecordJson(dumped, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ((*back)["name"].get<std::string>(), "bad \xEF\xBF\xBD byte");
}

} // namespace
} // namespace eng
