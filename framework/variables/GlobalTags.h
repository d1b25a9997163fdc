#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Tavrin::Variables {

/// One tag slot: a name and an index into the tag colour table. Tags only label variables.
struct Tag {
    std::string name;
    std::int32_t color = 0;

    template <class V> void Fields(V& v) {
        v("name", name);
        v("color", color);
    }
};

/// The tag table of the global declarations: bit i of a variable's `tags` refers to slot i.
struct GlobalTags {
    static constexpr std::size_t TAG_COUNT = 32;

    std::vector<Tag> tags = std::vector<Tag>(TAG_COUNT);

    template <class V> void Fields(V& v) { v("tags", tags); }
};

} // namespace Tavrin::Variables
