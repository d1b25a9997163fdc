/*
 * Translates between the numeric codes scene data stores, Key values, mouse button numbers and
 * names. The key list macro is expanded into pairs, from which two compile-time tables are filled,
 * one per direction, and a static_assert then checks that they invert each other. KeyOfCode and
 * CodeOfKey index these tables after a range check, while ParseKeyCode tries the key names and
 * then the mouse names. The EnumInfo at the end is built from the same lists, so its names agree
 * with KeyCodeName.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace eng {

namespace {

struct CodedKey {
    Key key;
    std::int32_t code;
};

// clang-format off
constexpr CodedKey CODED_KEYS[] = {
#define ENG_INPUT_CODED_KEY(id, code) {Key::id, code},
    ENG_INPUT_KEY_CODES(ENG_INPUT_CODED_KEY)
#undef ENG_INPUT_CODED_KEY
};
constexpr std::string_view MOUSE_NAMES[] = {
#define ENG_INPUT_MOUSE_NAME(id, code, text) text,
    ENG_INPUT_MOUSE_CODES(ENG_INPUT_MOUSE_NAME)
#undef ENG_INPUT_MOUSE_NAME
};
// clang-format on

constexpr std::int32_t CODE_LIMIT = MOUSE_BUTTON_CODE_BASE + MOUSE_BUTTON_CODE_COUNT;
// Only the count is checked here. The order of ENG_INPUT_MOUSE_CODES matters too, because
// MOUSE_NAMES is indexed by button number: 325 - 323 = 2 must find "MouseMiddle".
static_assert(std::size(MOUSE_NAMES) == MOUSE_BUTTON_CODE_COUNT);

// Both directions as tables, built once at compile time: GetKey(KeyCode) runs per igniter per frame.
constexpr std::array<std::int32_t, KEY_COUNT> CODE_OF_KEY = [] {
    std::array<std::int32_t, KEY_COUNT> out{};
    for (const CodedKey& c : CODED_KEYS)
        out[static_cast<std::size_t>(c.key)] = c.code;
    return out;
}();

constexpr std::array<Key, CODE_LIMIT> KEY_OF_CODE = [] {
    // Codes that CODED_KEYS does not list, the mouse range included, keep the zero-initialised
    // Key, which KeyOfCode tests against Key::None.
    std::array<Key, CODE_LIMIT> out{};
    for (const CodedKey& c : CODED_KEYS)
        out[static_cast<std::size_t>(c.code)] = c.key;
    return out;
}();

// The round trip through both tables catches a code used twice: the later entry overwrites the
// earlier one in KEY_OF_CODE, so the earlier key reads back as a different key. Index 0 is
// skipped.
constexpr bool EveryKeyHasOneCode() {
    for (std::size_t i = 1; i < KEY_COUNT; ++i) {
        const std::int32_t code = CODE_OF_KEY[i];
        if (code <= 0 || code >= MOUSE_BUTTON_CODE_BASE || KEY_OF_CODE[static_cast<std::size_t>(code)] != Key(i))
            return false;
    }
    return true;
}
static_assert(EveryKeyHasOneCode(), "every Key needs a code of its own below the mouse buttons'");

} // namespace

std::optional<Key> KeyOfCode(KeyCode code) {
    const auto c = static_cast<std::int32_t>(code);
    // The range tests must come first, since scene data can hold any number and the table has only
    // CODE_LIMIT entries.
    if (c <= 0 || c >= CODE_LIMIT || KEY_OF_CODE[static_cast<std::size_t>(c)] == Key::None) return std::nullopt;
    return KEY_OF_CODE[static_cast<std::size_t>(c)];
}

KeyCode CodeOfKey(Key key) {
    const auto i = static_cast<std::size_t>(key);
    return i < KEY_COUNT ? static_cast<KeyCode>(CODE_OF_KEY[i]) : KeyCode::None;
}

int MouseButtonOfCode(KeyCode code) {
    const std::int32_t button = static_cast<std::int32_t>(code) - MOUSE_BUTTON_CODE_BASE;
    return button >= 0 && button < MOUSE_BUTTON_CODE_COUNT ? button : -1;
}

std::string_view KeyCodeName(KeyCode code) {
    if (code == KeyCode::None) return "None";
    if (const int button = MouseButtonOfCode(code); button >= 0) return MOUSE_NAMES[button];
    if (const std::optional<Key> key = KeyOfCode(code)) return KeyName(*key);
    return {};
}

std::optional<KeyCode> ParseKeyCode(std::string_view name) {
    if (name == "None") return KeyCode::None;
    if (const std::optional<Key> key = ParseKey(name)) return CodeOfKey(*key);
    for (int b = 0; b < MOUSE_BUTTON_CODE_COUNT; ++b)
        if (MOUSE_NAMES[b] == name) return static_cast<KeyCode>(MOUSE_BUTTON_CODE_BASE + b);
    return std::nullopt;
}

} // namespace eng

template <> const eng::EnumInfo& eng::EnumOf<eng::KeyCode>() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const EnumInfo INFO = [] {
        EnumInfo e{"KeyCode", {{"None", 0}}};
        for (const CodedKey& c : CODED_KEYS)
            e.values.emplace_back(std::string(KeyName(c.key)), c.code);
        for (int b = 0; b < MOUSE_BUTTON_CODE_COUNT; ++b)
            e.values.emplace_back(std::string(MOUSE_NAMES[b]), MOUSE_BUTTON_CODE_BASE + b);
        return e;
    }();
    return INFO;
}
