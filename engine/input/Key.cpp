#include "engine/input/Key.h"

#include <array>

namespace eng {

namespace {
// clang-format off
constexpr std::array<std::string_view, KEY_COUNT> NAMES = {
    "None",
#define ENG_INPUT_KEY_NAME(id, text) text,
    ENG_INPUT_KEYS(ENG_INPUT_KEY_NAME)
#undef ENG_INPUT_KEY_NAME
};
// clang-format on
} // namespace

std::string_view KeyName(Key key) {
    const auto i = static_cast<std::size_t>(key);
    return i < KEY_COUNT ? NAMES[i] : NAMES[0];
}

std::optional<Key> ParseKey(std::string_view name) {
    // A linear scan: names are parsed when scripts and bindings are read, never per frame.
    for (std::size_t i = 1; i < KEY_COUNT; ++i)
        if (NAMES[i] == name) return static_cast<Key>(i);
    return std::nullopt;
}

} // namespace eng
