#pragma once

#include <cstdint>
#include <string_view>

namespace eng {

/// The id a shader property (a uniform, or a texture a command list names) goes by: a 32-bit FNV-1a hash of its
/// name. Stateless, so the same name has the same id in every run and on both sides of a command list.
constexpr std::int32_t ShaderPropertyId(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (const char c : name) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<std::int32_t>(h);
}

} // namespace eng
