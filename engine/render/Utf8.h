#pragma once

#include <string>
#include <string_view>

namespace eng {

/// The code points of UTF-8 text. Malformed, overlong or surrogate sequences each become U+FFFD, so text from data
/// never stops the drawing.
std::u32string DecodeUtf8(std::string_view text);

} // namespace eng
