#pragma once

#include <string>

namespace eng {

/// The shortest plain decimal text that reads back to exactly `v`: no exponent, "." as the decimal mark
/// (49, 0.1, -0.5, 0.000001); "nan", "inf" and "-inf" for the non-finite values.
std::string FormatFloat(float v);

} // namespace eng
