#include "framework/core/SerializableDictionaryBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Dictionary = Tavrin::Core::SerializableDictionaryBase<int, std::string>;

TEST(SerializableDictionaryBaseTest, ArraysRebuildTheMapPairByPair) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        std::vector<std::string> values;
        std::map<int, std::string> expected;
    };
    const Case cases[] = {
        {"a key without a value gets none", {1, 2}, {"a"}, {{1, "a"}, {2, ""}}},
        {"a later equal key wins", {3, 1, 3}, {"x", "y", "z"}, {{1, "y"}, {3, "z"}}},
        {"extra values are ignored", {5}, {"p", "q"}, {{5, "p"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dictionary d;
        d.Add(9, "stale");
        d.keys = c.keys;
        d.values = c.values;
        d.OnAfterDeserialize();
        EXPECT_EQ(d.dictionary, c.expected);
        EXPECT_TRUE(d.keys.empty());
        EXPECT_TRUE(d.values.empty());
    }
}

TEST(SerializableDictionaryBaseTest, NoArraysLeaveTheMapAlone) {
    Dictionary d;
    d.Add(1, "a");
    d.OnAfterDeserialize();
    EXPECT_EQ(d.Count(), 1u);
}

TEST(SerializableDictionaryBaseTest, BeforeSerialisingTheArraysHoldThePairsInOrder) {
    Dictionary d;
    d.OnBeforeSerialize();
    EXPECT_TRUE(d.keys.empty()) << "none for an empty map";
    d[2] = "b";
    d.Add(1, "a");
    d.Add(1, "ignored");
    d.OnBeforeSerialize();
    EXPECT_EQ(d.keys, (std::vector<int>{1, 2}));
    EXPECT_EQ(d.values, (std::vector<std::string>{"a", "b"}));
}

TEST(SerializableDictionaryBaseTest, MapOperations) {
    Dictionary d;
    d.Add(4, "d");
    d[7] = "g";
    std::string out = "untouched";
    EXPECT_TRUE(d.ContainsKey(4));
    EXPECT_FALSE(d.TryGetValue(5, out));
    EXPECT_EQ(out, "untouched");
    EXPECT_TRUE(d.TryGetValue(7, out));
    EXPECT_EQ(out, "g");
    EXPECT_EQ(d.Keys(), (std::vector<int>{4, 7}));
    EXPECT_EQ(d.Values(), (std::vector<std::string>{"d", "g"}));
    EXPECT_TRUE(d.Remove(4));
    EXPECT_FALSE(d.Remove(4));
    d.Clear();
    EXPECT_EQ(d.Count(), 0u);
}

} // namespace
