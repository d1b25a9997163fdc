#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

/// Writes RGBA8 pixels (top row first) as an RGB PNG file with stb_image_write; false when the file cannot be
/// written or the size does not match the pixels.
[[nodiscard]] bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

} // namespace eng
