#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// The shortest plain decimal text that reads back to exactly `v`: no exponent, "." as the decimal mark
/// (49, 0.1, -0.5, 0.000001); "nan", "inf" and "-inf" for the non-finite values.
std::string FormatFloat(float v);

/// A whole number in plain decimal, the sign outside (49, -1, -5000000000): the integer counterpart of
/// FormatFloat, for values that are integers before they become floats (boxed counts, list cursors).
std::string FormatInteger(std::int64_t v);

/// Reads a number written in plain decimal (an optional sign, digits, an optional "." and digits; an
/// exponent is accepted too) as the nearest float. Leading or trailing junk, or an empty text, gives none.
std::optional<float> ParseFloat(std::string_view text);

} // namespace eng
