#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// JSON text of saved records, written and read without building a tree of values: a save writes records of tens of
// kilobytes, which a general JSON library takes several times longer to build, print and parse than the budget of a
// save allows. What is written is plain compact JSON that any reader takes; what is read is any JSON text.

/// Appends a float as a record value: a JSON number, the shortest text that reads back to it (-0 keeps its sign;
/// 100, 0.1, 1e-45), or for the values JSON numbers cannot hold the texts "nan", "inf" and "-inf".
void AppendRecordFloat(std::string& out, float v);
/// Appends a whole number as a JSON number.
void AppendRecordInteger(std::string& out, std::int64_t v);
/// Appends `text` as a JSON string. Bytes that are not valid UTF-8 are written as U+FFFD, so the result always
/// parses.
void AppendRecordString(std::string& out, std::string_view text);

/// JSON text parsed in one pass into a flat list of its values, each pointing into the text (which must outlive the
/// document). Parsing keeps the bounds of content files: at most MAX_JSON_FILE_BYTES, nested at most MAX_JSON_DEPTH
/// levels, valid UTF-8, nothing but white space after the value.
class RecordDocument {
public:
    enum class Kind : std::uint8_t { Null, False, True, Number, String, Array, Object };

    /// One value. A container's elements (an object's members) follow it in the list: the first at the next index,
    /// each next one at its predecessor's `next`.
    struct Value {
        Kind kind = Kind::Null;
        /// The text needs unescaping (String), the member name needs it (`keyEscaped`).
        bool escaped = false;
        bool keyEscaped = false;
        /// Elements or members of a container.
        std::uint32_t size = 0;
        /// Index of the next element of the same container (past the end for the last one).
        std::uint32_t next = 0;
        /// The member name as written between the quotes; empty outside objects.
        std::string_view key;
        /// A number's token, or a string's text as written between the quotes.
        std::string_view text;
    };

    /// Parses `text`; false with `error` ("parse error at line 1, column 7: ...") when it is not JSON within the
    /// bounds.
    bool Parse(std::string_view text, std::string& error);

    const Value& Root() const { return values_.front(); }
    const Value& At(std::uint32_t index) const { return values_[index]; }
    std::uint32_t IndexOf(const Value& value) const { return static_cast<std::uint32_t>(&value - values_.data()); }
    /// The first element of a container that has one.
    std::uint32_t First(const Value& container) const { return IndexOf(container) + 1; }

    /// A string's text, unescaped.
    static std::string Text(const Value& value);
    /// A member's name, unescaped.
    static std::string Key(const Value& value);
    /// A whole number written without fraction or exponent; none for any other value or one beyond 64 bits.
    static std::optional<std::int64_t> Integer(const Value& value);
    /// A number read straight into the nearest float (never through a double), or one of the texts "nan", "inf" and
    /// "-inf". None for anything else and for numbers beyond the float range.
    static std::optional<float> Float(const Value& value);
    /// Whether a number lies beyond the float range (for messages).
    static bool IsNumberOutOfFloatRange(const Value& value);

private:
    std::vector<Value> values_;
};

} // namespace eng
