/*
 * Decodes in one forward pass: the lead byte sets the sequence length, each continuation byte adds
 * six bits, and every round consumes at least one byte, so any input ends.
 */
#include "engine/render/Utf8.h"

namespace eng {

std::u32string DecodeUtf8(std::string_view text) {
    constexpr char32_t REPLACEMENT = 0xFFFD;
    std::u32string out;
    // Each code point uses at least one byte, so the byte count is an upper bound.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, cp = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, cp = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, cp = lead & 0x07, minimum = 0x10000;
        } else {
            // A stray continuation byte or a lead of 0xF8 and up.
            out.push_back(REPLACEMENT);
            ++i;
            continue;
        }
        int taken = 1;
        for (; taken < length && i + taken < text.size(); ++taken) {
            const auto c = static_cast<unsigned char>(text[i + taken]);
            // The byte that breaks a sequence is left for the next round: E2 82 41 gives one
            // replacement, then 'A'.
            if ((c & 0xC0) != 0x80) break;
            cp = (cp << 6) | (c & 0x3F);
        }
        // A cut-short sequence swallows only the bytes that belonged to it.
        i += static_cast<std::size_t>(taken);
        // C0 AF decodes to 0x2F, below its minimum 0x80, so it is refused; four bytes can reach
        // 0x1FFFFF, hence the upper limit.
        const bool valid = taken == length && cp >= minimum && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
        out.push_back(valid ? cp : REPLACEMENT);
    }
    return out;
}

} // namespace eng
