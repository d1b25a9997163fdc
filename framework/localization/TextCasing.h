#pragma once

#include <string>
#include <string_view>

namespace Tavrin::Localization {

// Culture-independent casing of UTF-8 text, one code point at a time with Unicode's simple case mappings: no
// mapping changes the number of code points, so "ß" stays "ß" and the Turkish dotted and dotless i follow no
// locale. Bytes that are not valid UTF-8 are kept as they are.

/// Every letter upper-cased.
std::string UpperCase(std::string_view text);
/// Every letter lower-cased. Greek capital sigma becomes σ also at the end of a word (no context).
std::string LowerCase(std::string_view text);
/// The first letter of the text upper-cased (by the general Unicode letter test); everything before and after
/// it unchanged. A text without letters comes back unchanged.
std::string FirstUppercase(std::string_view text);
/// In each word its first letter in title case and its other letters lower-cased, except a word written
/// entirely in capitals (it has an upper-case letter and no lower-case or title-case one), which is kept.
/// Words are runs of letters, marks and digits; an apostrophe followed by a letter stays inside its word
/// ("don't" → "Don't").
std::string TitleCase(std::string_view text);

} // namespace Tavrin::Localization
