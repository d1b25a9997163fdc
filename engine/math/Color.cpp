/*
 * Converts colours to and from hex text, two digits per channel, and provides the clamped blend on
 * top of LerpUnclamped.
 */
#include "engine/math/Color.h"

#include "engine/math/Mathf.h"

namespace eng {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads two characters without a length check, so the caller must have checked the size. On
// failure channel is left as it was. "80" gives 8 * 16 + 0 = 128, stored as 128 / 255.
bool ParseByte(std::string_view text, std::size_t at, float& channel) {
    const int hi = HexDigit(text[at]);
    const int lo = HexDigit(text[at + 1]);
    if (hi < 0 || lo < 0) return false;
    channel = float(hi * 16 + lo) / 255.0f;
    return true;
}

void AppendByte(std::string& out, float channel) {
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    // Clamping first keeps value within 0 to 255 and both digit indexes within DIGITS. A channel
    // of 0.5 becomes 127.5, rounds to the even 128 and prints "80"; NaN prints "00".
    const int value = math::RoundToInt(math::Clamp01(channel) * 255.0f);
    out += DIGITS[value / 16];
    out += DIGITS[value % 16];
}

} // namespace

Color Color::Lerp(Color x, Color y, float t) {
    return LerpUnclamped(x, y, math::Clamp01(t));
}

std::optional<Color> Color::FromHex(std::string_view text) {
    // The size is tested first, so text[0] is not read from an empty string.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    Color c;
    if (!ParseByte(text, 1, c.r) || !ParseByte(text, 3, c.g) || !ParseByte(text, 5, c.b)) return std::nullopt;
    if (text.size() == 9 && !ParseByte(text, 7, c.a)) return std::nullopt;
    return c;
}

std::string Color::ToHexRGB() const {
    std::string out = "#";
    AppendByte(out, r);
    AppendByte(out, g);
    AppendByte(out, b);
    return out;
}

std::string Color::ToHexRGBA() const {
    std::string out = ToHexRGB();
    AppendByte(out, a);
    return out;
}

} // namespace eng
