/*
 * Changes letter case by decoding UTF-8 into code points that remember their byte ranges, mapping
 * each one on its own and encoding the result. UpperCase and LowerCase map the whole text,
 * FirstUppercase splices one changed letter between untouched bytes, and TitleCase scans each word
 * before it writes it.
 */
#include "framework/localization/TextCasing.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <vector>

namespace Tavrin::Localization {

namespace {

/// One code point of the text with where its bytes lie; `c` < 0 for bytes that are not UTF-8.
struct Unit {
    UChar32 c;
    std::size_t begin;
    std::size_t end;
};

std::vector<Unit> Decode(std::string_view text) {
    std::vector<Unit> units;
    units.reserve(text.size());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t i = 0;
    while (i < length) {
        const std::int32_t begin = i;
        UChar32 c = 0;
        // U8_NEXT moves `i` past the bytes it reads, also for ill-formed ones, where it sets `c`
        // negative, so the loop always ends. For "aß" the units cover bytes 0 to 1 and 1 to 3.
        U8_NEXT(bytes, i, length, c);
        units.push_back({c, static_cast<std::size_t>(begin), static_cast<std::size_t>(i)});
    }
    return units;
}

void Append(std::string& out, std::string_view text, const Unit& unit, UChar32 mapped) {
    // A negative `c` has no code point to encode, so its source bytes are copied; an unchanged
    // code point takes the same route and skips encoding.
    if (unit.c < 0 || mapped == unit.c) {
        out.append(text.substr(unit.begin, unit.end - unit.begin));
        return;
    }
    std::uint8_t buffer[U8_MAX_LENGTH];
    std::int32_t n = 0;
    UBool error = false;
    U8_APPEND(buffer, n, U8_MAX_LENGTH, mapped, error);
    (void)error; // a mapping is always a valid code point, and the buffer holds the longest
    out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
}

template <class Map> std::string MapEach(std::string_view text, Map map) {
    std::string out;
    out.reserve(text.size());
    for (const Unit& unit : Decode(text))
        Append(out, text, unit, unit.c < 0 ? unit.c : map(unit.c));
    return out;
}

bool IsLetter(UChar32 c) {
    return c >= 0 && u_isalpha(c);
}

// Marks count as word parts so that an accent stored as a separate combining code point, such as
// "e" followed by U+0301, doesn't split its word.
bool IsWordPart(UChar32 c) {
    return c >= 0 && (u_isalpha(c) || u_isdigit(c) || (U_GET_GC_MASK(c) & U_GC_M_MASK) != 0);
}

bool IsApostrophe(UChar32 c) {
    // The straight apostrophe and the right single quotation mark, which typeset text uses in its
    // place.
    return c == 0x27 || c == 0x2019;
}

} // namespace

std::string UpperCase(std::string_view text) {
    return MapEach(text, [](UChar32 c) { return u_toupper(c); });
}

std::string LowerCase(std::string_view text) {
    return MapEach(text, [](UChar32 c) { return u_tolower(c); });
}

std::string FirstUppercase(std::string_view text) {
    const std::vector<Unit> units = Decode(text);
    for (const Unit& unit : units) {
        if (!IsLetter(unit.c)) continue;
        std::string out(text.substr(0, unit.begin));
        Append(out, text, unit, u_toupper(unit.c));
        out.append(text.substr(unit.end));
        return out;
    }
    return std::string(text);
}

std::string TitleCase(std::string_view text) {
    const std::vector<Unit> units = Decode(text);
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < units.size()) {
        if (!IsWordPart(units[i].c)) {
            Append(out, text, units[i], units[i].c);
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < units.size()) {
            if (IsWordPart(units[end].c)) {
                ++end;
            } else if (IsApostrophe(units[end].c) && end + 1 < units.size() && IsLetter(units[end + 1].c)) {
                // Takes the apostrophe together with the letter after it. In "dogs' tails" a space
                // follows the apostrophe, so the word ends at the "s".
                end += 2;
            } else {
                break;
            }
        }
        bool upper = false;
        bool lower = false;
        for (std::size_t k = i; k < end; ++k) {
            if (!IsLetter(units[k].c)) continue;
            upper = upper || u_isupper(units[k].c);
            lower = lower || u_islower(units[k].c) || u_istitle(units[k].c);
        }
        // Needs at least one capital: "NASA" and a lone "A" are kept, while "42" has no letters
        // and passes through the second pass unchanged.
        const bool allCapitals = upper && !lower;
        bool first = true;
        for (std::size_t k = i; k < end; ++k) {
            const UChar32 c = units[k].c;
            UChar32 mapped = c;
            // Only a letter uses up `first`, so leading digits don't: "3d" becomes "3D", and
            // "hELLO" becomes "Hello".
            if (!allCapitals && IsLetter(c)) {
                mapped = first ? u_totitle(c) : u_tolower(c);
                first = false;
            }
            Append(out, text, units[k], mapped);
        }
        i = end;
    }
    return out;
}

} // namespace Tavrin::Localization
