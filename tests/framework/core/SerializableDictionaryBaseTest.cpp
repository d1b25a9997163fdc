/*
 * Checks a map that is carried through serialisation as two parallel arrays of keys and values.
 * OnBeforeSerialize fills the arrays from the map, and OnAfterDeserialize rebuilds the map from
 * them and then drops them. An absent array and an empty one mean different things, so both appear
 * in the cases. The remaining tests cover copying through Fields and the ordinary map operations.
 */
#include "framework/core/SerializableDictionaryBase.h"

#include "engine/scene/FieldRecord.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Dictionary = Tavrin::Core::SerializableDictionaryBase<int, std::string>;

TEST(SerializableDictionaryBaseTest, BothArraysRebuildTheMapPairByPair) {
    struct Case {
        const char* name;
        std::optional<std::vector<int>> keys;
        std::optional<std::vector<std::string>> values;
        std::map<int, std::string> expected;
    };
    // Pairs are taken by position and the keys decide how many there are. Keys 3, 1, 3 with x, y,
    // z first give 3 the x, then 1 the y, and then overwrite 3 with z.
    const Case cases[] = {
        {"a key without a value gets none", std::vector<int>{1, 2}, std::vector<std::string>{"a"}, {{1, "a"}, {2, ""}}},
        {"a later equal key wins",
         std::vector<int>{3, 1, 3},
         std::vector<std::string>{"x", "y", "z"},
         {{1, "y"}, {3, "z"}}},
        {"extra values are ignored", std::vector<int>{5}, std::vector<std::string>{"p", "q"}, {{5, "p"}}},
        {"no keys but values: emptied", std::vector<int>{}, std::vector<std::string>{"a"}, {}},
        {"two empty arrays: emptied", std::vector<int>{}, std::vector<std::string>{}, {}},
        {"no arrays: left alone", std::nullopt, std::nullopt, {{9, "stale"}}},
        {"keys without values: left alone", std::vector<int>{1}, std::nullopt, {{9, "stale"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dictionary d;
        // An entry from before, which shows whether the map was rebuilt, emptied or left alone.
        d.Add(9, "stale");
        d.keys = c.keys;
        d.values = c.values;
        d.OnAfterDeserialize();
        EXPECT_EQ(d.dictionary, c.expected);
        // The arrays are dropped even in the cases that leave the map untouched.
        EXPECT_FALSE(d.keys.has_value());
        EXPECT_FALSE(d.values.has_value());
    }
}

TEST(SerializableDictionaryBaseTest, BeforeSerialisingTheArraysHoldThePairsInOrder) {
    Dictionary d;
    d.OnBeforeSerialize();
    EXPECT_FALSE(d.keys.has_value()) << "none for an empty map";
    EXPECT_FALSE(d.values.has_value());
    // 2 goes in before 1, yet the arrays come out as 1, 2: they follow the order of the keys and
    // not that of insertion.
    d[2] = "b";
    d.Add(1, "a");
    d.OnBeforeSerialize();
    EXPECT_EQ(d.keys, (std::vector<int>{1, 2}));
    EXPECT_EQ(d.values, (std::vector<std::string>{"a", "b"}));
}

TEST(SerializableDictionaryBaseTest, ACopyThroughTheFieldsIsTheOriginalsMapEvenEmpty) {
    for (const std::map<int, std::string>& original :
         {std::map<int, std::string>{{1, "a"}, {4, "d"}}, std::map<int, std::string>{}}) {
        SCOPED_TRACE(original.size());
        Dictionary from;
        from.dictionary = original;
        eng::FieldCapture capture;
        from.Fields(capture);
        Dictionary to;
        // Matters most for the empty original: its copy must clear this entry, although absent
        // arrays leave a map alone in OnAfterDeserialize.
        to.Add(9, "stale");
        eng::PlainReplayContext nothingMapped;
        // The replay reads through a pointer into the capture, so the capture must stay alive and
        // unchanged until the visit is over.
        eng::FieldReplay replay(capture.values.data(), capture.values.size(), nothingMapped);
        to.Fields(replay);
        EXPECT_EQ(to.dictionary, original);
        EXPECT_EQ(from.dictionary, original) << "visiting leaves the original as it was";
        EXPECT_FALSE(to.keys.has_value());
    }
}

TEST(SerializableDictionaryBaseTest, MapOperations) {
    Dictionary d;
    d.Add(4, "d");
    d[7] = "g";
    // Add refuses a key that is already there, and the lookup below confirms that the first value
    // stayed.
    EXPECT_THROW(d.Add(4, "again"), std::invalid_argument);
    std::string out = "untouched";
    EXPECT_TRUE(d.TryGetValue(4, out));
    EXPECT_EQ(out, "d") << "a refused Add keeps the value";
    EXPECT_TRUE(d.ContainsKey(4));
    // A miss leaves `out` as it was, so it still holds the "d" of the lookup before.
    EXPECT_FALSE(d.TryGetValue(5, out));
    EXPECT_EQ(out, "d");
    EXPECT_TRUE(d.TryGetValue(7, out));
    EXPECT_EQ(out, "g");
    EXPECT_EQ(d.Keys(), (std::vector<int>{4, 7}));
    EXPECT_EQ(d.Values(), (std::vector<std::string>{"d", "g"}));
    EXPECT_EQ(d.Count(), 2u);
    EXPECT_TRUE(d.Remove(4));
    // Remove tells whether the key was there, so the second call returns false.
    EXPECT_FALSE(d.Remove(4));
    d.Clear();
    EXPECT_EQ(d.Count(), 0u);
}

} // namespace
