#pragma once

#include "engine/math/Color.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Tavrin::Variables {

/// One tag slot: a name and an index into the tag colour table. Tags only label variables.
struct Tag {
    static constexpr std::size_t COLOR_COUNT = 12;
    static constexpr std::array<std::string_view, COLOR_COUNT> COLOR_NAMES = {
        "Red", "Pink", "Grape", "Violet", "Indigo", "Blue", "Cyan", "Teal", "Green", "Lime", "Yellow", "Orange"};
    static constexpr std::array<std::string_view, COLOR_COUNT> COLOR_HEXS = {
        "#f03e3e", "#d6336c", "#ae3ec9", "#7048e8", "#4263eb", "#1c7ed6",
        "#1098ad", "#0ca678", "#37b24d", "#74b816", "#f59f00", "#f76707"};

    std::string name;
    std::int32_t color = 0;

    /// The colour of row `color` of the table; white for an index outside it.
    eng::Color GetColor() const;

    template <class V> void Fields(V& v) {
        v("name", name);
        v("color", color);
    }
};

/// The tag table of the global declarations: bit i of a variable's `tags` refers to slot i. A file may list
/// fewer slots; the missing ones are unnamed.
struct GlobalTags {
    static constexpr std::size_t TAG_COUNT = 32;

    std::vector<Tag> tags = std::vector<Tag>(TAG_COUNT);

    template <class V> void Fields(V& v) { v("tags", tags); }
};

} // namespace Tavrin::Variables
