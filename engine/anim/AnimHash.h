#pragma once

#include <cstdint>
#include <string_view>

namespace eng {

/// The id of an animator parameter, a curve, an event receiver or a state: a 32-bit FNV-1a hash of the name's
/// bytes. Callers hash a name once and keep the id; distinct names may share an id, in which case lookups by id
/// find the one declared first.
constexpr std::int32_t StringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (const char c : name) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<std::int32_t>(h);
}

} // namespace eng
