/*
 * Scans expression text from left to right and holds one current token, with its value when it is
 * a number. NextToken skips white space, then tries the one-character tokens, then a number, and
 * throws for the rest. UTF-8 is decoded for the white space test and for error messages; the
 * tokens themselves are plain ASCII.
 */
#include "framework/scripting/MathTokenizer.h"

#include "framework/scripting/ExpressionError.h"

#include "engine/core/NumberText.h"

#include <fmt/format.h>

#include <optional>
#include <string>

namespace Tavrin::Variables::Math {

namespace {

// Indexed by the value of Token, so the order must follow the enum: Divide is 4 and finds
// "Divide".
constexpr std::string_view TOKEN_NAMES[] = {"EOF",    "Add",        "Subtract",    "Multiply",
                                            "Divide", "OpenParens", "CloseParens", "Number"};
constexpr std::string_view REPLACEMENT_CHARACTER = "\xEF\xBF\xBD";
/// Longer numbers are cut in messages.
constexpr std::size_t MESSAGE_NUMBER_LENGTH = 40;

/// One UTF-8 character: its code point and byte length; `valid` false (length 1) for a malformed one.
struct Character {
    char32_t code = 0;
    std::size_t length = 1;
    bool valid = true;
};

// `at` must be inside the text. For the bytes E2 82 AC the lead gives 2, the next byte 2*64+2 =
// 130 and the last 130*64+44 = 8364, which is U+20AC with length 3.
Character DecodeAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {lead, 1, true};
    std::size_t length = 0;
    char32_t code = 0;
    char32_t smallest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
        smallest = 0x10000;
    } else {
        // These are continuation bytes without a lead, C0 and C1, which could only start overlong
        // forms, and leads beyond U+10FFFF.
        return {0, 1, false};
    }
    // A character cut off by the end of the text is refused before its missing bytes are read.
    if (text.size() - at < length) return {0, 1, false};
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0u) != 0x80u) return {0, 1, false};
        code = (code << 6) | (next & 0x3Fu);
    }
    // Refuses overlong forms and surrogates: E0 80 80 decodes to 0, below the 0x800 that three
    // bytes must reach.
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {0, 1, false};
    return {code, length, true};
}

/// Unicode's White_Space characters: the ASCII ones, next line, no-break space and the wide spaces.
bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

/// A character as a message shows it: itself, a control character by its code ("U+0000"), a malformed byte as
/// the replacement character, as a text decoder would show it.
std::string Shown(std::string_view bytes, const Character& c) {
    if (!c.valid) return std::string(REPLACEMENT_CHARACTER);
    if (c.code < 0x20 || c.code == 0x7F) return fmt::format("U+{:04X}", static_cast<std::uint32_t>(c.code));
    return std::string(bytes);
}

std::string Shortened(std::string_view number) {
    if (number.size() <= MESSAGE_NUMBER_LENGTH) return std::string(number);
    return std::string(number.substr(0, MESSAGE_NUMBER_LENGTH)) + "...";
}

} // namespace

Tokenizer::Tokenizer(std::string_view text) : text_(text) {
    NextToken();
}

std::string_view Tokenizer::NameOf(Token token) {
    const auto index = static_cast<std::size_t>(token);
    // A negative value becomes a huge index in the cast, so it also ends as "unknown".
    return index < std::size(TOKEN_NAMES) ? TOKEN_NAMES[index] : "unknown";
}

void Tokenizer::NextToken() {
    // Declared outside the loop because the error at the end shows the character where the
    // skipping stopped.
    Character c;
    while (at_ < text_.size()) {
        c = DecodeAt(text_, at_);
        if (!c.valid || !IsWhiteSpace(c.code)) break;
        at_ += c.length;
    }
    if (at_ == text_.size()) {
        token_ = Token::Eof;
        return;
    }

    // One byte is enough to test: in UTF-8 the bytes of longer characters are all 0x80 or above
    // and cannot match an ASCII token.
    switch (text_[at_]) {
    case '(':
        token_ = Token::OpenParens;
        ++at_;
        return;
    case ')':
        token_ = Token::CloseParens;
        ++at_;
        return;
    case '*':
        token_ = Token::Multiply;
        ++at_;
        return;
    case '+':
        token_ = Token::Add;
        ++at_;
        return;
    case '-':
        token_ = Token::Subtract;
        ++at_;
        return;
    case '/':
        token_ = Token::Divide;
        ++at_;
        return;
    default:
        break;
    }

    if (IsDigit(text_[at_]) || text_[at_] == '.') {
        // Digits with at most one point: a second point starts the next token.
        const std::size_t start = at_;
        bool point = false;
        // "1.2.3" gives the numbers 1.2 and .3, which the parser then rejects. Signs and exponents
        // are not part of a number, so "1e5" gives 1 and then fails at the e.
        while (at_ < text_.size() && (IsDigit(text_[at_]) || (!point && text_[at_] == '.'))) {
            point = point || text_[at_] == '.';
            ++at_;
        }
        const std::string_view number = text_.substr(start, at_ - start);
        const std::optional<float> value = eng::ParseFloat(number);
        if (!value) {
            if (number == ".") throw ExpressionError("A number needs a digit: .");
            throw ExpressionError("Number out of range: " + Shortened(number));
        }
        number_ = *value;
        token_ = Token::Number;
        return;
    }

    throw ExpressionError("Unexpected character: " + Shown(text_.substr(at_, c.length), c));
}

} // namespace Tavrin::Variables::Math
