/*
 * Checks that KeyName and ParseKey undo each other for each real key, and that parsing accepts
 * exact spellings only.
 */
#include "engine/input/Key.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using eng::Key;

TEST(Key, EveryKeyNameReadsBackToItsKey) {
    for (std::size_t i = 1; i < eng::KEY_COUNT; ++i) {
        const Key k = static_cast<Key>(i);
        const std::string_view name = eng::KeyName(k);
        // KeyName answers "None" for values it does not know, so this catches a key without a name
        // of its own.
        ASSERT_NE(name, "None") << i;
        EXPECT_EQ(eng::ParseKey(name), k) << name;
    }
}

TEST(Key, NamesAsScriptsWriteThem) {
    EXPECT_EQ(eng::KeyName(Key::A), "A");
    EXPECT_EQ(eng::KeyName(Key::X), "X"); // the letter that shares its name with the table's parameter
    EXPECT_EQ(eng::KeyName(Key::Z), "Z");
    EXPECT_EQ(eng::KeyName(Key::F13), "F13");
    EXPECT_EQ(eng::KeyName(Key::KeypadEnter), "KeypadEnter");
    EXPECT_EQ(eng::KeyName(Key::Digit0), "0");
    EXPECT_EQ(eng::KeyName(Key::Digit9), "9");
    EXPECT_EQ(eng::KeyName(Key::Space), "Space");
    EXPECT_EQ(eng::KeyName(Key::LeftShift), "LeftShift");
    EXPECT_EQ(eng::KeyName(Key::None), "None");
    EXPECT_EQ(eng::KeyName(static_cast<Key>(10000)), "None");
}

TEST(Key, RefusesOtherText) {
    // "None" is refused although KeyName returns it, so a parsed result is a real key. Case and
    // surrounding spaces count too.
    for (const char* text : {"", "None", "space", "a", "SPACE", " Space", "Space ", "10", "F16", "Count"})
        EXPECT_FALSE(eng::ParseKey(text).has_value()) << '"' << text << '"';
}

} // namespace
