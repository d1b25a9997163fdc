/*
 * Checks the mapping between Key, which the loop can walk by index, and KeyCode, whose sparse
 * numbers are held in scene data. Each key goes out to its code and name and back again, while a
 * table pins chosen codes to fixed numbers. The same names are also read through EnumOf, so the
 * reflected table and the direct functions must agree. Mouse buttons have codes but no Key, so
 * they are checked separately.
 */
#include "engine/input/KeyCode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

namespace {

using eng::Key;
using eng::KeyCode;

TEST(KeyCode, EveryKeyHasACodeThatReadsBack) {
    // Starts at 1 because index 0 is None, which maps to KeyCode::None and would fail the first
    // assertion.
    for (std::size_t i = 1; i < eng::KEY_COUNT; ++i) {
        const Key key = static_cast<Key>(i);
        const KeyCode code = eng::CodeOfKey(key);
        ASSERT_NE(code, KeyCode::None) << eng::KeyName(key);
        EXPECT_EQ(eng::KeyOfCode(code), key) << eng::KeyName(key);
        EXPECT_EQ(eng::KeyCodeName(code), eng::KeyName(key)) << "one vocabulary for scenes and scripts";
        EXPECT_EQ(eng::ParseKeyCode(eng::KeyName(key)), code) << eng::KeyName(key);
        EXPECT_EQ(eng::MouseButtonOfCode(code), -1) << eng::KeyName(key);
    }
    EXPECT_EQ(eng::CodeOfKey(Key::None), KeyCode::None);
    // A value far past KEY_COUNT must fall back to None, not index beyond the keys.
    EXPECT_EQ(eng::CodeOfKey(static_cast<Key>(10000)), KeyCode::None);
}

TEST(KeyCode, StoredNumbersOfTheKeysScenesUse) {
    // The numbers scene data holds; changing one silently rebinds every stored igniter.
    struct Case {
        KeyCode code;
        std::int32_t number;
        const char* name;
    };
    const Case cases[] = {
        {KeyCode::None, 0, "None"},
        {KeyCode::Backspace, 8, "Backspace"},
        {KeyCode::Return, 13, "Return"},
        {KeyCode::Escape, 27, "Escape"},
        {KeyCode::Space, 32, "Space"},
        {KeyCode::Digit0, 48, "0"},
        {KeyCode::Digit9, 57, "9"},
        {KeyCode::A, 97, "A"},
        {KeyCode::E, 101, "E"},
        {KeyCode::X, 120, "X"},
        {KeyCode::Z, 122, "Z"},
        {KeyCode::Delete, 127, "Delete"},
        {KeyCode::Keypad0, 256, "Keypad0"},
        {KeyCode::KeypadEnter, 271, "KeypadEnter"},
        {KeyCode::Up, 273, "Up"},
        {KeyCode::Left, 276, "Left"},
        {KeyCode::F1, 282, "F1"},
        {KeyCode::F15, 296, "F15"},
        {KeyCode::RightShift, 303, "RightShift"},
        {KeyCode::LeftShift, 304, "LeftShift"},
        {KeyCode::LeftAlt, 308, "LeftAlt"},
        {KeyCode::Menu, 319, "Menu"},
        {KeyCode::MouseLeft, 323, "MouseLeft"},
        {KeyCode::MouseRight, 324, "MouseRight"},
        {KeyCode::MouseMiddle, 325, "MouseMiddle"},
        {KeyCode::MouseForward, 327, "MouseForward"},
    };
    const eng::EnumInfo& info = eng::EnumOf<KeyCode>();
    EXPECT_EQ(info.name, "KeyCode");
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<std::int32_t>(c.code), c.number) << c.name;
        EXPECT_EQ(eng::KeyCodeName(c.code), c.name);
        // No row expects -1, so a Parse that returned true without writing its result would still
        // be caught below.
        std::int64_t parsed = -1;
        EXPECT_TRUE(info.Parse(c.name, parsed)) << c.name;
        EXPECT_EQ(parsed, c.number) << c.name;
        EXPECT_EQ(info.NameOf(c.number), c.name);
    }
}

TEST(KeyCode, SceneFileNamesAreUniqueAndMatchTheCodes) {
    const eng::EnumInfo& info = eng::EnumOf<KeyCode>();
    std::set<std::string> names;
    std::set<std::int64_t> numbers;
    for (const auto& [name, number] : info.values) {
        // insert reports false in second for a duplicate, so a name listed twice fails here.
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_TRUE(numbers.insert(number).second) << name;
        EXPECT_EQ(eng::ParseKeyCode(name), static_cast<KeyCode>(number)) << name;
    }
    // Every key, the five mouse buttons and None.
    EXPECT_EQ(info.values.size(), eng::KEY_COUNT + 5);
}

TEST(KeyCode, MouseButtonCodesNameTheButtons) {
    EXPECT_EQ(eng::MouseButtonOfCode(KeyCode::MouseLeft), 0);
    EXPECT_EQ(eng::MouseButtonOfCode(KeyCode::MouseRight), 1);
    EXPECT_EQ(eng::MouseButtonOfCode(KeyCode::MouseMiddle), 2);
    EXPECT_EQ(eng::MouseButtonOfCode(KeyCode::MouseBack), 3);
    EXPECT_EQ(eng::MouseButtonOfCode(KeyCode::MouseForward), 4);
    // 328 and 322 sit just outside the button range, which runs from MouseLeft at 323 to
    // MouseForward at 327, so both ends are tested.
    EXPECT_EQ(eng::MouseButtonOfCode(static_cast<KeyCode>(328)), -1);
    EXPECT_EQ(eng::MouseButtonOfCode(static_cast<KeyCode>(322)), -1);
    EXPECT_EQ(eng::MouseButtonOfCode(KeyCode::None), -1);
    EXPECT_FALSE(eng::KeyOfCode(KeyCode::MouseLeft).has_value());
}

TEST(KeyCode, NumbersAndTextThatAreNoCode) {
    // Mostly numbers bordering a used one: 33 follows Space at 32, 58 follows Digit9 at 57, 255
    // precedes Keypad0 at 256, 297 follows F15 at 296 and 320 follows Menu at 319.
    for (const std::int32_t n : {-1, 1, 33, 58, 255, 297, 320, 328, 100000})
        EXPECT_EQ(eng::KeyCodeName(static_cast<KeyCode>(n)), "") << n;
    EXPECT_FALSE(eng::KeyOfCode(static_cast<KeyCode>(-5)).has_value());
    // Matching is exact and case-sensitive. "32" is not read as the number of Space, and "Digit0"
    // is the C++ enumerator, whose text is "0".
    for (const char* text : {"", "none", "space", "Mouse0", "mouseleft", "32", "Digit0", "UpArrow"})
        EXPECT_FALSE(eng::ParseKeyCode(text).has_value()) << '"' << text << '"';
}

} // namespace
