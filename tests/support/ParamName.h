#pragma once

#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>

namespace test {

/// The shortest text that reads back as `value`: 0.1f is "0.1", the float just below it "0.099999994".
inline std::string FloatText(float value) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
}

namespace detail {

/// `text` with what a test name may not hold replaced: a space or a dot reads _, a minus m; other characters go.
inline std::string NameText(std::string_view text) {
    std::string out;
    for (char ch : text) {
        const bool word = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
        if (word) {
            out += ch;
        } else if (ch == '-') {
            out += 'm';
        } else if ((ch == ' ' || ch == '.' || ch == '_') && !out.empty() && out.back() != '_') {
            out += '_';
        }
    }
    return out;
}

/// FloatText as a name part, so 0.1 and the float just below it name different cases.
inline std::string NameNumber(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Inf" : "mInf";
    return NameText(FloatText(value));
}

template <class Part> std::string NamePart(const Part& part) {
    if constexpr (std::is_same_v<Part, bool>) {
        return part ? "true" : "false";
    } else if constexpr (std::is_arithmetic_v<Part>) {
        return NameNumber(static_cast<float>(part));
    } else {
        return NameText(part);
    }
}

} // namespace detail

/// A parametrised case's name from its parts, joined by _: ParamName("scale", 0.1f) is "scale_0_1". Words keep
/// their letters and digits, numbers read as the shortest text of their float ("m2" for -2, "NaN").
template <class... Parts> std::string ParamName(const Parts&... parts) {
    std::string name;
    ((name += (name.empty() ? "" : "_") + detail::NamePart(parts)), ...);
    return name;
}

} // namespace test
