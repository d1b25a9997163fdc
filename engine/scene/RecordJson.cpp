/*
 * Writes floats, integers and strings as JSON text, and parses JSON text into a flat list of
 * values. RecordDocument::Parse hands its list to a Parser, which goes through the text once and
 * keeps a stack of open containers instead of recursing. Strings and numbers are checked there but
 * stay undecoded views of the text. Text, Key, Integer and Float decode them on request and rely
 * on the parser's checks. NaN and the infinities travel as strings in both directions.
 */
#include "engine/scene/RecordJson.h"

#include "engine/scene/ResourceLoader.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace eng {

namespace {

// AppendRecordFloat writes these three texts as literals of its own, so a change here must be made
// there too.
constexpr std::string_view NAN_TEXT = "nan";
constexpr std::string_view INF_TEXT = "inf";
constexpr std::string_view MINUS_INF_TEXT = "-inf";

/// The length of the valid UTF-8 sequence at `s[i]`, or 0 when the bytes there are not one.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return 1;
    std::size_t n = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    // C0 and C1 are left out because they could only encode characters below 0x80, which take one
    // byte.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        // A smaller second byte would be an overlong form: the first character that needs three
        // bytes, U+0800, is E0 A0 80. The 0x90 bound after F0 does the same for four bytes.
        if (c == 0xE0) low = 0xA0;
        if (c == 0xED) high = 0x9F; // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) low = 0x90;
        // F4 8F BF BF is U+10FFFF, the last code point there is.
        if (c == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // Must come before the reads below, which would otherwise run past the end of a sequence cut
    // short.
    if (i + n > s.size()) return 0;
    if (b(i + 1) < low || b(i + 1) > high) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
    return n;
}

// Puts the high bits in the lead byte and six bits in each following one. U+20AC takes three
// bytes: 0xE0 | 2, 0x80 | 0x02 and 0x80 | 0x2C, so E2 82 AC. It does not check for surrogates;
// Unescape joins pairs before calling.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// The code unit of the four hex digits at `s[i]`, or -1.
int Hex4(std::string_view s, std::size_t i) {
    // Too few characters give the same -1 as a bad digit, so callers need one test for both.
    // "00e9" gives 14 * 16 + 9 = 233.
    if (i + 4 > s.size()) return -1;
    int v = 0;
    for (std::size_t k = i; k < i + 4; ++k) {
        const int d = HexDigit(s[k]);
        if (d < 0) return -1;
        v = v * 16 + d;
    }
    return v;
}

/// Unescapes string text that the parser has checked.
std::string Unescape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        // The parser refuses a backslash with nothing after it, so there is a character to read
        // here.
        const char e = s[++i];
        switch (e) {
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'u': {
            std::uint32_t cp = static_cast<std::uint32_t>(Hex4(s, i + 1));
            // Leaves i on the last hex digit; the loop's own step then moves past it.
            i += 4;
            if (cp >= 0xD800 && cp <= 0xDBFF) { // a pair, checked by the parser
                // From the last digit of the high half, the next backslash is at i + 1, its u at i
                // + 2 and the digits at i + 3.
                const auto low = static_cast<std::uint32_t>(Hex4(s, i + 3));
                // Each half carries ten bits. For d83d and de00: 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                i += 6;
            }
            AppendUtf8(out, cp);
            break;
        }
        default: // " \ /
            out += e;
            break;
        }
    }
    return out;
}

/// The characters a string holds as they stand: printable ASCII but the quote and the backslash.
constexpr auto PLAIN = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c)
        plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return plain;
}();

// Parses one text once: p_ only moves forward and Run does not reset it. A step that fails sets
// error_ and returns false, and each caller passes that false up to Run, so the first error is the
// one reported.
class Parser {
public:
    Parser(std::string_view text, std::vector<RecordDocument::Value>& values) : s_(text), values_(values) {}

    bool Run(std::string& error) {
        values_.clear();
        // A guess of one value per eight bytes, to save regrowth. The list may still grow, and so
        // move, while parsing.
        values_.reserve(s_.size() / 8 + 1);
        const bool ok = Document();
        if (!ok) error = error_;
        return ok;
    }

private:
    struct Open {
        // An index and not a pointer, because appending to the list can move the values.
        std::uint32_t index;
        std::uint32_t last = 0; // index of the last element so far (to link its `next`)
    };

    /// "line L, column C" of the byte at `at`, both from 1.
    std::string Where(std::size_t at) const {
        std::size_t line = 1, lineStart = 0;
        for (std::size_t i = 0; i < at && i < s_.size(); ++i)
            if (s_[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        return fmt::format("line {}, column {}", line, at - lineStart + 1);
    }

    // Returns false so that a caller can report and leave in one statement.
    bool Fail(std::size_t at, std::string_view what) {
        error_ = fmt::format("parse error at {}: {}", Where(at), what);
        return false;
    }

    void Space() {
        while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\n' || s_[p_] == '\r' || s_[p_] == '\t'))
            ++p_;
    }

    /// A string's text between its quotes (p_ at the opening quote), checked; p_ past the closing quote.
    bool String(std::string_view& text, bool& escaped) {
        const std::size_t start = ++p_;
        escaped = false;
        while (true) {
            // Plain characters, most of every text, at a glance each.
            while (p_ < s_.size() && PLAIN[static_cast<unsigned char>(s_[p_])])
                ++p_;
            if (p_ >= s_.size()) return Fail(p_, "the text ends inside a string");
            const auto c = static_cast<unsigned char>(s_[p_]);
            if (c == '"') break;
            if (c < 0x20) return Fail(p_, "a control character inside a string");
            if (c == '\\') {
                escaped = true;
                if (p_ + 1 >= s_.size()) return Fail(p_, "the text ends inside a string");
                const char e = s_[p_ + 1];
                if (e == 'u') {
                    const int unit = Hex4(s_, p_ + 2);
                    if (unit < 0) return Fail(p_, "\\u needs four hex digits");
                    // Steps over the whole escape before the surrogate tests, which is why their
                    // messages point six bytes back.
                    p_ += 6;
                    if (unit >= 0xDC00 && unit <= 0xDFFF) return Fail(p_ - 6, "a lone low surrogate");
                    if (unit >= 0xD800 && unit <= 0xDBFF) {
                        const int low =
                            p_ + 1 < s_.size() && s_[p_] == '\\' && s_[p_ + 1] == 'u' ? Hex4(s_, p_ + 2) : -1;
                        // The -1 for a missing or malformed second escape also fails this test, so
                        // it covers every way a pair can be incomplete. Unescape relies on it and
                        // joins pairs unchecked.
                        if (low < 0xDC00 || low > 0xDFFF) return Fail(p_ - 6, "a high surrogate without its low one");
                        p_ += 6;
                    }
                    continue;
                }
                if (e != '"' && e != '\\' && e != '/' && e != 'b' && e != 'f' && e != 'n' && e != 'r' && e != 't')
                    return Fail(p_, "an unknown escape");
                p_ += 2;
                continue;
            }
            if (c < 0x80) {
                ++p_;
                continue;
            }
            // Bytes from 0x80 up are not in PLAIN, so each such sequence is validated here and
            // skipped whole.
            const std::size_t n = Utf8Length(s_, p_);
            if (n == 0) return Fail(p_, "invalid UTF-8");
            p_ += n;
        }
        text = s_.substr(start, p_ - start);
        ++p_;
        return true;
    }

    // Follows the JSON number grammar and keeps the token as text; the value is worked out later
    // by Integer or Float, so no precision is lost here.
    bool Number(std::string_view& token) {
        const std::size_t start = p_;
        auto digits = [&] {
            const std::size_t from = p_;
            while (p_ < s_.size() && s_[p_] >= '0' && s_[p_] <= '9')
                ++p_;
            return p_ > from;
        };
        if (p_ < s_.size() && s_[p_] == '-') ++p_;
        // A leading zero ends the whole part. For "012" the token is "0", and the "1" is then
        // refused by Document as neither a separator nor a close.
        if (p_ < s_.size() && s_[p_] == '0') {
            ++p_;
        } else if (!digits()) {
            return Fail(start, "invalid number");
        }
        if (p_ < s_.size() && s_[p_] == '.') {
            ++p_;
            if (!digits()) return Fail(start, "invalid number");
        }
        if (p_ < s_.size() && (s_[p_] == 'e' || s_[p_] == 'E')) {
            ++p_;
            if (p_ < s_.size() && (s_[p_] == '+' || s_[p_] == '-')) ++p_;
            if (!digits()) return Fail(start, "invalid number");
        }
        token = s_.substr(start, p_ - start);
        return true;
    }

    bool Literal(std::string_view word) {
        // Near the end of the text substr gives a shorter piece, which does not match. What
        // follows the word is left to Document, so "truex" fails there.
        if (s_.substr(p_, word.size()) != word) return Fail(p_, "invalid literal");
        p_ += word.size();
        return true;
    }

    /// One value at p_ (white space skipped); appended to the list.
    bool Scalar(RecordDocument::Value& v) {
        // Document has made sure that p_ is inside the text.
        const char c = s_[p_];
        switch (c) {
        case '"':
            v.kind = RecordDocument::Kind::String;
            return String(v.text, v.escaped);
        case 't':
            v.kind = RecordDocument::Kind::True;
            return Literal("true");
        case 'f':
            v.kind = RecordDocument::Kind::False;
            return Literal("false");
        case 'n':
            v.kind = RecordDocument::Kind::Null;
            return Literal("null");
        default:
            if (c == '-' || (c >= '0' && c <= '9')) {
                v.kind = RecordDocument::Kind::Number;
                return Number(v.text);
            }
            return Fail(p_, "expected a value");
        }
    }

    bool Document() {
        // Also keeps the 32-bit indexes from overflowing, since each value takes at least one byte
        // of the text.
        if (s_.size() > MAX_JSON_FILE_BYTES) {
            error_ = fmt::format("larger than {} bytes", MAX_JSON_FILE_BYTES);
            return false;
        }
        // The containers around the current position, innermost last. It stands in for recursion,
        // so nesting does not use the call stack.
        std::vector<Open> open;
        std::string_view key;
        bool keyEscaped = false;
        Space();
        while (true) {
            // A value: at the root, as an array element, or after a member name.
            if (p_ >= s_.size()) return Fail(p_, "the text ends where a value was expected");
            const auto index = static_cast<std::uint32_t>(values_.size());
            values_.emplace_back();
            // The name read by the last MemberName call; at the root it is still empty.
            values_.back().key = key;
            values_.back().keyEscaped = keyEscaped;
            if (!open.empty()) {
                Open& parent = open.back();
                // The first element has no predecessor to link. In [7,8] the array is value 0 and
                // 7 is value 1; when 8 arrives as value 2, value 1 gets next = 2.
                if (values_[parent.index].size++ > 0) values_[parent.last].next = index;
                parent.last = index;
            }
            const char c = s_[p_];
            if (c == '{' || c == '[') {
                // Tested before the push, so a container at level MAX_JSON_DEPTH is accepted and
                // one inside it is refused.
                if (open.size() >= static_cast<std::size_t>(MAX_JSON_DEPTH)) {
                    error_ = fmt::format("nested deeper than {} levels at {}", MAX_JSON_DEPTH, Where(p_));
                    return false;
                }
                values_.back().kind = c == '{' ? RecordDocument::Kind::Object : RecordDocument::Kind::Array;
                open.push_back({index});
                ++p_;
                Space();
                // An empty container closes at once and goes on to the separator loop below;
                // otherwise the outer loop reads its first value.
                if (p_ < s_.size() && (s_[p_] == '}' || s_[p_] == ']')) {
                    if ((s_[p_] == '}') != (c == '{')) return Fail(p_, "mismatched bracket");
                    ++p_;
                    if (!Close(open)) return false;
                } else if (c == '{') {
                    if (!MemberName(key, keyEscaped)) return false;
                    continue;
                } else {
                    // Without this the elements would carry the name of the array: in {"a":[1]}
                    // the 1 would be keyed "a".
                    key = {};
                    keyEscaped = false;
                    continue;
                }
            } else {
                // The reference stays valid because Scalar appends nothing to the list.
                if (!Scalar(values_.back())) return false;
                // The value's `next` defaults to just past it; containers fix theirs when they close.
                values_[index].next = index + 1;
            }
            // After a complete value: a separator, a close, or the end.
            while (true) {
                // Each close comes back here, so a run such as ]]} ends several containers in
                // turn. A comma breaks out to read the next value.
                Space();
                if (open.empty()) {
                    // An empty stack means the root value is complete, and only white space may
                    // have followed it.
                    if (p_ != s_.size()) return Fail(p_, "unexpected text after the value");
                    return true;
                }
                const bool inObject = values_[open.back().index].kind == RecordDocument::Kind::Object;
                if (p_ >= s_.size()) return Fail(p_, "the text ends inside a container");
                if (s_[p_] == ',') {
                    ++p_;
                    Space();
                    if (inObject) {
                        // Demands a quote after the comma, so {"a":1,} fails here. In an array,
                        // [1,] fails in Scalar, which finds no value at the bracket.
                        if (!MemberName(key, keyEscaped)) return false;
                    } else {
                        key = {};
                        keyEscaped = false;
                    }
                    break;
                }
                if (s_[p_] == (inObject ? '}' : ']')) {
                    ++p_;
                    if (!Close(open)) return false;
                    continue;
                }
                return Fail(p_, inObject ? "expected ',' or '}'" : "expected ',' or ']'");
            }
        }
    }

    /// The member name at p_ and its colon; p_ at the value then.
    bool MemberName(std::string_view& key, bool& escaped) {
        Space();
        if (p_ >= s_.size() || s_[p_] != '"') return Fail(p_, "expected a member name");
        if (!String(key, escaped)) return false;
        Space();
        if (p_ >= s_.size() || s_[p_] != ':') return Fail(p_, "expected ':'");
        ++p_;
        Space();
        return true;
    }

    /// Ends the innermost container: its `next` is past everything in it.
    bool Close(std::vector<Open>& open) {
        // Lets a reader skip a container without visiting its contents. In {"a":[1,2],"b":3} the
        // array is value 1 and its elements are 2 and 3, so its next becomes 4, the index of "b".
        values_[open.back().index].next = static_cast<std::uint32_t>(values_.size());
        open.pop_back();
        return true;
    }

    std::string_view s_;
    std::vector<RecordDocument::Value>& values_;
    std::size_t p_ = 0;
    std::string error_;
};

} // namespace

void AppendRecordFloat(std::string& out, float v) {
    // Must be handled before to_chars, which would write bare nan or inf, and JSON has no such
    // tokens. The sign of a NaN is dropped.
    if (std::isnan(v)) {
        out += "\"nan\"";
        return;
    }
    if (std::isinf(v)) {
        out += v < 0.0f ? "\"-inf\"" : "\"inf\"";
        return;
    }
    // Without a format or precision to_chars picks the shortest text that reads back the same, in
    // scientific form where that is shorter, so 32 bytes are ample.
    char buffer[32];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, v);
    // to_chars writes no terminating NUL; the end it returns gives the length.
    out.append(buffer, static_cast<std::size_t>(r.ptr - buffer));
}

void AppendRecordInteger(std::string& out, std::int64_t v) {
    // The longest value, -9223372036854775808, takes 20 characters.
    char buffer[24];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, static_cast<std::size_t>(r.ptr - buffer));
}

// Copies plain runs whole, escapes quotes, backslashes and control characters, and passes valid
// UTF-8 through as it is. It uses the same Utf8Length as the parser, so both agree on what is
// valid.
void AppendRecordString(std::string& out, std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
            // A run of plain characters at once.
            std::size_t j = i + 1;
            while (j < text.size()) {
                const auto d = static_cast<unsigned char>(text[j]);
                if (d < 0x20 || d >= 0x80 || d == '"' || d == '\\') break;
                ++j;
            }
            out.append(text.substr(i, j - i));
            i = j;
            continue;
        }
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += HEX[c >> 4];
                out += HEX[c & 0xF];
            } else if (const std::size_t n = Utf8Length(text, i); n > 0) {
                out.append(text.substr(i, n));
                // i is already past the sequence, so the continue avoids the step at the end of
                // the loop.
                i += n;
                continue;
            } else {
                // Replaces one byte and tries again at the next, so the cut-off sequence E2 82 at
                // the end of a text gives two replacement characters.
                out += "\xEF\xBF\xBD";
            }
            break;
        }
        ++i;
    }
    out += '"';
}

bool RecordDocument::Parse(std::string_view text, std::string& error) {
    // The parser fills values_ directly. When it returns false the list may be empty or hold only
    // the values before the error, so use it only after true.
    Parser parser(text, values_);
    return parser.Run(error);
}

std::string RecordDocument::Text(const Value& value) {
    return value.escaped ? Unescape(value.text) : std::string(value.text);
}

std::string RecordDocument::Key(const Value& value) {
    return value.keyEscaped ? Unescape(value.key) : std::string(value.key);
}

std::optional<std::int64_t> RecordDocument::Integer(const Value& value) {
    // Decided by how the number is written, not by its value: 1.0 and 1e3 give none.
    if (value.kind != Kind::Number || value.text.find_first_of(".eE") != std::string_view::npos) return std::nullopt;
    std::int64_t v = 0;
    const auto r = std::from_chars(value.text.data(), value.text.data() + value.text.size(), v);
    // A token beyond 64 bits, such as 9223372036854775808, sets an error code and gives none
    // instead of wrapping.
    if (r.ec != std::errc() || r.ptr != value.text.data() + value.text.size()) return std::nullopt;
    return v;
}

std::optional<float> RecordDocument::Float(const Value& value) {
    // Compared as written, so a text spelled with escapes gives none even if it would unescape to
    // "nan".
    if (value.kind == Kind::String && !value.escaped) {
        if (value.text == NAN_TEXT) return std::numeric_limits<float>::quiet_NaN();
        if (value.text == INF_TEXT) return std::numeric_limits<float>::infinity();
        if (value.text == MINUS_INF_TEXT) return -std::numeric_limits<float>::infinity();
        return std::nullopt;
    }
    if (value.kind != Kind::Number) return std::nullopt;
    float v = 0.0f;
    const auto r = std::from_chars(value.text.data(), value.text.data() + value.text.size(), v);
    // from_chars moves ptr past the number even when the result is out of range, so such numbers
    // get through to the tests below.
    if (r.ptr != value.text.data() + value.text.size()) return std::nullopt;
    if (r.ec == std::errc()) return v;
    // Below the smallest float a number reads as zero (of its sign), as a float reader rounds it; above the largest
    // it is out of range.
    if (r.ec == std::errc::result_out_of_range && !IsNumberOutOfFloatRange(value))
        return value.text.front() == '-' ? -0.0f : 0.0f;
    return std::nullopt;
}

bool RecordDocument::IsNumberOutOfFloatRange(const Value& value) {
    if (value.kind != Kind::Number) return false;
    const char* begin = value.text.data();
    const char* end = begin + value.text.size();
    float f = 0.0f;
    // Anything that fits a float, or is no number at all to from_chars, ends here.
    if (std::from_chars(begin, end, f).ec != std::errc::result_out_of_range) return false;
    // Out of range either way: too large, or too small to be anything but zero.
    double d = 0.0;
    const auto r = std::from_chars(begin, end, d);
    // A double still holds most such numbers and tells the two cases apart: 1e50 is above 1 and
    // too large, 1e-50 is below 1 and too small.
    if (r.ec == std::errc()) return std::fabs(d) > 1.0;
    const std::size_t e = value.text.find_first_of("eE");
    // Beyond a double as well, the sign of the exponent decides: 1e400 is too large, 1e-400 is
    // not. The parser requires a digit after the e, so e + 1 is inside the token.
    return e == std::string_view::npos || value.text[e + 1] != '-';
}

} // namespace eng
