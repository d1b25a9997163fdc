#include "engine/core/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace eng {

std::string FormatFloat(float v) {
    // The sign of a NaN carries no meaning for a reader of the text.
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v < 0.0f ? "-inf" : "inf";

    // Scientific notation without a precision gives the fewest significant digits that read back to `v`; they
    // are then laid out in plain notation. (Fixed notation would spell out every digit of large values exactly:
    // 340282346638528859811704183484516925440 instead of 340282350000000000000000000000000000000.)
    char sci[32];
    std::to_chars_result r = std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific);
    std::string_view text(sci, static_cast<std::size_t>(r.ptr - sci));
    std::size_t e = text.find('e');
    int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    std::string out;
    std::string digits;
    for (char c : text.substr(0, e)) {
        if (c == '-')
            out += '-';
        else if (c != '.')
            digits += c;
    }

    // Digits before the decimal point.
    int whole = exponent + 1;
    int count = static_cast<int>(digits.size());
    if (whole <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-whole), '0');
        out += digits;
    } else if (whole >= count) {
        out += digits;
        out.append(static_cast<std::size_t>(whole - count), '0');
    } else {
        out.append(digits, 0, static_cast<std::size_t>(whole));
        out += '.';
        out.append(digits, static_cast<std::size_t>(whole));
    }
    return out;
}

std::string FormatInteger(std::int64_t v) {
    char text[24];
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, v);
    return std::string(text, static_cast<std::size_t>(r.ptr - text));
}

std::optional<float> ParseFloat(std::string_view text) {
    if (text == "nan") return std::nanf("");
    if (text == "inf") return INFINITY;
    if (text == "-inf") return -INFINITY;
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float v = 0.0f;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

} // namespace eng
