/*
 * Checks the JSON writer and parser used for records: floats and texts are written, parsed back
 * and compared, and malformed input has to be refused with a position. A parsed RecordDocument is
 * a set of nodes reached by index: First gives a container's first node, next leads to its
 * sibling, and size tells when to stop. Float, Integer, Text and Key then interpret a single node.
 * Where the output must suit other programs, nlohmann::json serves as the second reader and
 * writer.
 */
#include "engine/scene/RecordJson.h"
#include "engine/scene/ResourceLoader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace eng {
namespace {

// Compares what == cannot: 0 and -0 are equal as floats but differ in bits. memcpy is the defined
// way to look at them, where a pointer cast would break the aliasing rules.
std::uint32_t Bits(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

/// Floats written as one JSON array, parsed back, each element read as a float (none when one does not read).
std::vector<std::optional<float>> ThroughText(const std::vector<float>& values, std::string* text = nullptr) {
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += ',';
        // Infinity and NaN arrive with their own quotes, so joining with commas is enough to make
        // a valid array.
        AppendRecordFloat(out, values[i]);
    }
    out += ']';
    if (text) *text = out;
    RecordDocument doc;
    std::string error;
    std::vector<std::optional<float>> back;
    // Returns an empty list on failure, so callers check the size before they index into it.
    if (!doc.Parse(out, error)) {
        ADD_FAILURE() << error;
        return back;
    }
    std::uint32_t index = doc.First(doc.Root());
    // Counts by size and not by an end marker; the next read from the last element is not
    // followed.
    for (std::uint32_t i = 0; i < doc.Root().size; ++i) {
        back.push_back(RecordDocument::Float(doc.At(index)));
        index = doc.At(index).next;
    }
    return back;
}

TEST(RecordJson, SpecialFloatsComeBackBitForBit) {
    // Both zeros, the smallest denormals and the largest finite values are where shortest-text
    // printing or parsing is most likely to lose a bit or a sign.
    const std::vector<float> cases = {0.0f,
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
    std::string text;
    const auto back = ThroughText(cases, &text);
    ASSERT_EQ(back.size(), cases.size()) << text;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        ASSERT_TRUE(back[i]) << text;
        EXPECT_EQ(Bits(*back[i]), Bits(cases[i])) << text;
    }
    EXPECT_EQ(text, R"([0,-0,1e-45,-1e-45,1.1754944e-38,3.4028235e+38,-3.4028235e+38,0.1,16777216,0.33333334,)"
                    R"("inf","-inf"])")
        << "the shortest texts; no null, which no reader could take back";
    // Kept apart from the others because the text "nan" holds neither sign nor payload: the value
    // comes back as a NaN, but not necessarily with the same bits.
    const auto nan = ThroughText({std::numeric_limits<float>::quiet_NaN()}, &text);
    EXPECT_EQ(text, R"(["nan"])");
    ASSERT_TRUE(nan.front());
    EXPECT_TRUE(std::isnan(*nan.front()));
}

TEST(RecordJson, MillionRandomBitPatternsComeBackBitForBit) {
    // A fixed seed makes a failing pattern come up again on the next run. 100 batches of 10000
    // give the million.
    std::mt19937 rng(20240611);
    for (int batch = 0; batch < 100; ++batch) {
        std::vector<float> values(10000);
        for (float& v : values) {
            // Drawn as bits and not as a number, so denormals, infinities and NaNs turn up as well
            // and all exponents are equally likely.
            const std::uint32_t b = rng();
            std::memcpy(&v, &b, sizeof v);
        }
        const auto back = ThroughText(values);
        ASSERT_EQ(back.size(), values.size());
        for (std::size_t i = 0; i < values.size(); ++i) {
            // Prints the bit pattern, which identifies the value exactly where a printed float
            // might be rounded.
            ASSERT_TRUE(back[i]) << Bits(values[i]);
            if (std::isnan(values[i]))
                ASSERT_TRUE(std::isnan(*back[i]));
            else
                ASSERT_EQ(Bits(*back[i]), Bits(values[i]));
        }
    }
}

TEST(RecordJson, ReadsNumbersOfAnyWriterAndOnlyTheThreeTexts) {
    struct Case {
        const char* text;
        std::optional<float> value; // none: not a float
        // Tells the two reasons for an empty value apart: a number too large for a float, or
        // something that is no float at all. A tiny number such as 1e-50 is neither; it rounds to
        // 0.
        bool outOfRange = false;
    };
    const Case cases[] = {
        {"1", 1.0f},
        {"-7.0", -7.0f},
        {"0.10000000149011612", 0.1f},                 // the double's text of 0.1f
        {"16777217", 16777216.0f},                     // the nearest float
        {"3.4028235677973366e38", FLT_MAX},            // just below the rounding boundary
        {"3.4028235677973367e38", std::nullopt, true}, // just above it
        {"1e39", std::nullopt, true},
        {"-1e400", std::nullopt, true},
        {"1e-50", 0.0f},
        {"\"nan\"", std::numeric_limits<float>::quiet_NaN()},
        {"\"NaN\"", std::nullopt},
        {"\"Infinity\"", std::nullopt},
        {"\"1\"", std::nullopt},
        {"true", std::nullopt},
        {"null", std::nullopt},
    };
    for (const Case& c : cases) {
        RecordDocument doc;
        std::string error;
        ASSERT_TRUE(doc.Parse(c.text, error)) << c.text << ": " << error;
        const std::optional<float> v = RecordDocument::Float(doc.Root());
        EXPECT_EQ(v.has_value(), c.value.has_value()) << c.text;
        if (v && c.value) {
            // NaN differs from itself under ==, so that row needs a test of its own.
            EXPECT_TRUE(std::isnan(*c.value) ? std::isnan(*v) : *v == *c.value) << c.text;
        }
        EXPECT_EQ(RecordDocument::IsNumberOutOfFloatRange(doc.Root()), c.outOfRange) << c.text;
    }
    RecordDocument doc;
    std::string error;
    // An integer is judged by how it is written: 2e3 is refused although it equals 2000. The last
    // number has 20 digits and exceeds the 64-bit range, which ends near 9.22e18.
    ASSERT_TRUE(doc.Parse("[12, -3, 1.5, 2e3, 99999999999999999999]", error));
    std::vector<std::optional<std::int64_t>> whole;
    for (std::uint32_t i = 0, at = doc.First(doc.Root()); i < doc.Root().size; ++i, at = doc.At(at).next)
        whole.push_back(RecordDocument::Integer(doc.At(at)));
    EXPECT_EQ(whole, (std::vector<std::optional<std::int64_t>>{12, -3, std::nullopt, std::nullopt, std::nullopt}));
}

TEST(RecordJson, ParsesOnlyJsonWithinTheBoundsOfContentFiles) {
    // Broken structure, number forms JSON does not allow, bad escapes, raw control characters, a
    // lone surrogate, invalid UTF-8, and text before or after where it belongs.
    const char* bad[] = {"{\"a\":[1,2",
                         "[1,]",
                         "{\"a\" 1}",
                         "[01]",
                         "[1.]",
                         "[-]",
                         "[\"\\x\"]",
                         "[\"a\nb\"]",
                         "[\"\\ud800\"]",
                         "[\"\xff\"]",
                         "[\"\xed\xa0\x80\"]",
                         "[tru]",
                         "{\"a\":1,}",
                         "[1] [2]",
                         "",
                         "{1:2}",
                         "[1}",
                         "\"abc"};
    for (const char* text : bad) {
        RecordDocument doc;
        std::string error;
        EXPECT_FALSE(doc.Parse(text, error)) << text;
        EXPECT_EQ(error.rfind("parse error at line 1, column ", 0), 0u) << error;
    }
    RecordDocument doc;
    std::string error;
    // The length is given because the literal would otherwise end at its NUL and leave "{}", which
    // is valid.
    EXPECT_FALSE(doc.Parse(std::string("{}\0{}", 5), error));
    // One level too many. The 201st bracket is the one refused, hence column 201 in the message,
    // while exactly 200 levels pass below.
    const std::string deep = std::string(MAX_JSON_DEPTH + 1, '[') + std::string(MAX_JSON_DEPTH + 1, ']');
    EXPECT_FALSE(doc.Parse(deep, error));
    EXPECT_EQ(error, "nested deeper than 200 levels at line 1, column 201");
    EXPECT_TRUE(doc.Parse(std::string(MAX_JSON_DEPTH, '[') + std::string(MAX_JSON_DEPTH, ']'), error)) << error;
    EXPECT_FALSE(doc.Parse(std::string(MAX_JSON_FILE_BYTES + 1, ' '), error));
}

TEST(RecordJson, TextsGoThroughAnyReaderBothWays) {
    // The text with a NUL needs its length spelled out. The last two are not valid UTF-8: a byte
    // that cannot occur, and a sequence cut off before its third byte.
    const std::string texts[] = {"plain",       "quote \" back \\ slash / tab \t nl \n", std::string("nul \0 x", 7),
                                 "\x01\x1f",    "caf\xc3\xa9 \xf0\x9f\x8e\xaf",          "bad \xff byte",
                                 "cut \xe2\x82"};
    for (const std::string& text : texts) {
        std::string out;
        AppendRecordString(out, text);
        // Every text we write is JSON for other readers too.
        const nlohmann::json theirs = nlohmann::json::parse(out);
        // What the other reader makes of our text is the yardstick for our own parser. It equals
        // the input except where bad bytes were replaced.
        const std::string expected = theirs.get<std::string>();
        RecordDocument doc;
        std::string error;
        ASSERT_TRUE(doc.Parse(out, error)) << error;
        EXPECT_EQ(RecordDocument::Text(doc.Root()), expected);
        if (text.find('\xff') == std::string::npos && text.find("\xe2\x82") == std::string::npos)
            EXPECT_EQ(expected, text) << "valid UTF-8 comes back as it was";
        else
            EXPECT_NE(expected.find("\xEF\xBF\xBD"), std::string::npos) << "bad bytes become U+FFFD";
        // And what another writer escapes (\u escapes, surrogate pairs) reads the same.
        const std::string escaped = nlohmann::json(expected).dump(-1, ' ', true);
        // The same document object is parsed into again, so nothing of the previous text may
        // remain in it.
        ASSERT_TRUE(doc.Parse(escaped, error)) << error;
        EXPECT_EQ(RecordDocument::Text(doc.Root()), expected);
    }
}

TEST(RecordJson, MembersAndElementsAreLinkedInOrder) {
    RecordDocument doc;
    std::string error;
    ASSERT_TRUE(doc.Parse(R"( {"a": [1, {"b": null}, []], "c\u0021": true, "d": {}} )", error)) << error;
    const auto& root = doc.Root();
    ASSERT_EQ(root.kind, RecordDocument::Kind::Object);
    ASSERT_EQ(root.size, 3u);
    const auto& a = doc.At(doc.First(root));
    EXPECT_EQ(a.key, "a");
    EXPECT_EQ(a.size, 3u);
    const auto& c = doc.At(a.next);
    EXPECT_EQ(RecordDocument::Key(c), "c!");
    EXPECT_EQ(c.kind, RecordDocument::Kind::True);
    const auto& d = doc.At(c.next);
    EXPECT_EQ(d.key, "d");
    EXPECT_EQ(d.size, 0u);
    const auto& one = doc.At(doc.First(a));
    // next leads to the sibling and passes over what is nested: from 1 to the object, then to the
    // empty array, without stopping at "b".
    const auto& object = doc.At(one.next);
    EXPECT_EQ(doc.At(doc.First(object)).key, "b");
    EXPECT_EQ(doc.At(object.next).kind, RecordDocument::Kind::Array);
}

} // namespace
} // namespace eng
