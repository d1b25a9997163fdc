// The saved form of records: members in declaration order, every kind of field, and strict reading with the JSON
// pointer of whatever is wrong.
#include "framework/core/SaveRecord.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Tavrin::Core::SaveRecordType;

// The gap between 0 and 7 matters: 7 cannot be mistaken for a position in the list of names, and 3
// is a value without a name.
enum class Mood : std::int32_t { Calm = 0, Angry = 7 };

struct Inner {
    std::int32_t n = 0;
    template <class V> void Fields(V& v) { v("n", n); }
    bool operator==(const Inner&) const = default;
};

/// Every kind of field a record may have.
struct Everything {
    // The name that SaveRecordType::Name() reports for this record.
    static constexpr std::string_view RECORD_NAME = "Everything";
    bool flag = false;
    std::int32_t count = 0;
    float number = 0.0f;
    std::string text;
    std::optional<std::string> maybe;
    Mood mood = Mood::Calm;
    eng::Vector2 v2;
    eng::Vector3 v3;
    eng::Quaternion q;
    eng::Color color;
    std::vector<Inner> list;
    std::shared_ptr<Inner> shared;
    eng::Ref<eng::SceneObject> object;

    // The order of these calls is the order of the members in the JSON, and the tests compare that
    // text exactly. A new field needs a place here and in the expected string.
    template <class V> void Fields(V& v) {
        v("flag", flag);
        v("count", count);
        v("number", number);
        v("text", text);
        v("maybe", maybe);
        v("mood", mood);
        v("v2", v2);
        v("v3", v3);
        v("q", q);
        v("color", color);
        v("list", list);
        v("shared", shared);
        v("object", object);
    }
};

/// A saved form that differs from the scene-file form.
struct TwoForms {
    std::optional<std::string> value;
    // Works on a local copy in which none and the empty text become the same "", so this form
    // cannot tell them apart.
    template <class V> void Fields(V& v) {
        std::string text = value.value_or("");
        v("text", text);
    }
    // Visits the optional itself, so none is written as null. The different member name shows in
    // the output which of the two forms was used.
    template <class V> void SaveFields(V& v) { v("value", value); }
};

} // namespace

// A specialisation of a template of eng cannot stand inside the unnamed namespace, so that
// namespace is closed before it and opened again after it. It must also be declared before the
// first use that would instantiate it for Mood.
template <> const eng::EnumInfo& eng::EnumOf<Mood>() {
    static const EnumInfo info{"Mood", {{"Calm", 0}, {"Angry", 7}}};
    return info;
}

namespace {

// The values are picked for where text can go wrong: quotes to escape, a fraction with no exact
// binary form, a negative zero, and an infinity, for which JSON has no number. `maybe` and
// `object` stay unset and so are written as null.
Everything Sample() {
    Everything e;
    e.flag = true;
    e.count = -12;
    e.number = 0.1f;
    e.text = "a \"quoted\" text";
    e.mood = Mood::Angry;
    e.v2 = {1.5f, -2.0f};
    e.v3 = {0.0f, -0.0f, 3.0f};
    e.q = {0.0f, 0.0f, 0.0f, 1.0f};
    e.color = {1.0f, 0.5f, 0.25f, std::numeric_limits<float>::infinity()};
    e.list = {{1}, {2}};
    e.shared = std::make_shared<Inner>(Inner{9});
    return e;
}

TEST(SaveRecord, WritesCompactJsonInDeclarationOrder) {
    Everything e = Sample();
    // Floats come out in a short form: 0.1f as 0.1, -2.0f as -2 and -0.0f as -0. Infinity becomes
    // the string "inf", and the enum is written as its number.
    EXPECT_EQ(SaveRecordType::EncodeValue(e),
              R"({"flag":true,"count":-12,"number":0.1,"text":"a \"quoted\" text","maybe":null,"mood":7,)"
              R"("v2":{"x":1.5,"y":-2},"v3":{"x":0,"y":-0,"z":3},"q":{"x":0,"y":0,"z":0,"w":1},)"
              R"("color":{"r":1,"g":0.5,"b":0.25,"a":"inf"},"list":[{"n":1},{"n":2}],"shared":{"n":9},)"
              R"("object":null})");
    TwoForms two{"x"};
    EXPECT_EQ(SaveRecordType::EncodeValue(two), R"({"value":"x"})") << "SaveFields wins over Fields";
    two.value.reset();
    EXPECT_EQ(SaveRecordType::EncodeValue(two), R"({"value":null})");
}

TEST(SaveRecord, ReadsBackWhatItWrote) {
    Everything e = Sample();
    // Set to an empty text, because the sample leaves it at none and the round trip has to keep
    // the two apart.
    e.maybe = "";
    // The smallest positive float: it would come back as 0 if writing dropped digits or reading
    // flushed tiny values.
    e.number = std::numeric_limits<float>::denorm_min();
    std::any record = e;
    const SaveRecordType& type = SaveRecordType::Of<Everything>();
    EXPECT_EQ(type.Name(), "Everything");
    const std::optional<std::string> text = type.Encode(record);
    ASSERT_TRUE(text);
    std::string error;
    // Decode reports failure through an empty std::any and puts the reason in `error`.
    const std::any back = type.Decode(*text, error);
    ASSERT_TRUE(back.has_value()) << error;
    const auto& b = std::any_cast<const Everything&>(back);
    EXPECT_EQ(b.flag, e.flag);
    EXPECT_EQ(b.count, e.count);
    EXPECT_EQ(b.number, e.number);
    EXPECT_EQ(b.text, e.text);
    EXPECT_EQ(b.maybe, std::optional<std::string>("")) << "an empty text is not none";
    EXPECT_EQ(b.mood, Mood::Angry);
    EXPECT_EQ(b.v2, e.v2);
    // -0.0f compares equal to 0.0f, so an equality check would miss a lost sign.
    EXPECT_TRUE(std::signbit(b.v3.y));
    EXPECT_EQ(b.q, e.q);
    EXPECT_EQ(b.color.g, 0.5f);
    EXPECT_TRUE(std::isinf(b.color.a));
    EXPECT_EQ(b.list, e.list);
    ASSERT_NE(b.shared, nullptr);
    EXPECT_EQ(*b.shared, Inner{9});

    std::any other = Inner{};
    // Encode answers a foreign type with an empty optional instead of throwing.
    EXPECT_FALSE(type.Encode(other)) << "a record of another type";
}

TEST(SaveRecord, RefusesWhatDoesNotReadWithTheValuesPointer) {
    Everything good = Sample();
    const std::string text = SaveRecordType::EncodeValue(good);
    // Builds each bad input from a fresh copy of the good text, changing the first match of
    // `from`. If the pattern is not there, find returns npos and replace throws std::out_of_range,
    // so a change of the saved form cannot quietly turn a case into valid input.
    auto replaced = [&text](const std::string& from, const std::string& to) {
        std::string out = text;
        out.replace(out.find(from), from.size(), to);
        return out;
    };
    struct Case {
        std::string text;
        std::string error; // the start of the message
    };
    // Most rows carry a single defect. 4294967296 is 2^32, past both 32-bit ranges, and 1e39 is
    // above the largest float, about 3.4e38. The pointer names the value at fault, with list
    // positions from 0, so the second element gives /list/1/n. A missing or unknown member is
    // reported at the object around it, so at the top level there is no pointer. The 300 nested
    // arrays are well-formed JSON and are refused for their depth alone.
    const Case cases[] = {
        {text.substr(0, text.size() / 2), "parse error"},
        {"[]", "expected an object, not an array"},
        {replaced("\"flag\":true", "\"flag\":1"), "/flag: expected true or false"},
        {replaced("\"count\":-12", "\"count\":-12.5"), "/count: expected a whole number, not a number"},
        {replaced("\"count\":-12", "\"count\":4294967296"), "/count: 4294967296 is out of the 32-bit range"},
        {replaced("\"count\":-12,", ""), "missing member 'count'"},
        {replaced("\"number\":0.1", "\"number\":\"0.1\""), "/number: expected a number"},
        {replaced("\"number\":0.1", "\"number\":1e39"), "/number: 1e39 is out of the range of a 32-bit float"},
        {replaced("\"count\":-12", "\"count\":-12,\"count\":1"), "member 'count' appears twice"},
        {replaced("\"text\":\"a \\\"quoted\\\" text\"", "\"text\":null"), "/text: expected a text, not null"},
        {replaced("\"mood\":7", "\"mood\":3"), "/mood: unknown Mood value 3"},
        {replaced("\"mood\":7", "\"mood\":\"Angry\""), "/mood: expected a Mood value"},
        {replaced("\"v2\":{\"x\":1.5,", "\"v2\":{"), "/v2: missing member 'x'"},
        {replaced("\"y\":-2}", "\"y\":-2,\"z\":1}"), "/v2: unknown member 'z'"},
        {replaced("{\"n\":2}", "{\"n\":true}"), "/list/1/n: expected a whole number"},
        {replaced("\"object\":null", "\"object\":{\"id\":3}"), "/object: expected null"},
        {replaced("\"object\":null}", "\"object\":null,\"extra\":1}"), "unknown member 'extra'"},
        {std::string(300, '[') + std::string(300, ']'), "nested deeper than"},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::any back = SaveRecordType::Of<Everything>().Decode(c.text, error);
        EXPECT_FALSE(back.has_value()) << c.text;
        // Compares just the start of the message, so the rest of its wording is free to change.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.text;
    }
}

} // namespace
