#pragma once

#include "engine/core/Fields.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/RecordJson.h"

#include <any>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Tavrin::Core {

/// A saved record that does not read: the JSON pointer of the faulty value and what is wrong with it.
class RecordError : public std::runtime_error {
public:
    RecordError(std::string pointer, const std::string& message)
        : std::runtime_error(message), pointer_(std::move(pointer)) {}
    /// "/variables/3/type"; empty for the whole record.
    const std::string& Pointer() const { return pointer_; }

private:
    std::string pointer_;
};

namespace record {

/// Whether T lists its saved form in `SaveFields` (a form differing from its scene-file `Fields`).
template <class T> constexpr bool HAS_SAVE_FIELDS = requires {
    &T::template SaveFields<int>;
};
template <class T> constexpr bool HAS_FIELDS = requires {
    &T::template Fields<int>;
};

template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsShared : std::false_type {};
template <class T> struct IsShared<std::shared_ptr<T>> : std::true_type {};
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<eng::Ref<T>> : std::true_type {};

using Value = eng::RecordDocument::Value;

/// Where a value lies, as a chain from the innermost step to the root (kept on the stack while reading; the JSON
/// pointer is spelled out only for a fault).
struct Path {
    const Path* parent = nullptr;
    std::string_view name; ///< a member's name, or empty for an element
    std::uint32_t index = 0;
    /// The JSON pointer of `path` ("" for the root).
    static std::string Pointer(const Path* path);
};

/// Writes a record's fields as the members of a JSON object, in the order its Fields (or SaveFields) member visits
/// them, straight into the text.
class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}

    template <class T> void operator()(std::string_view name, T& value) {
        Name(name);
        Write(out_, value);
    }
    /// A field whose enumeration is known only through its slot (an integer seen as an enum).
    void Enum(std::string_view name, eng::EnumSlot& slot) {
        Name(name);
        eng::AppendRecordInteger(out_, slot.Get());
    }

    template <class T> static void Write(std::string& out, T& value);

private:
    /// `,"name":` in one append (the hot spot of writing): field names are plain identifiers, never escaped.
    void Name(std::string_view name) {
        char buffer[64];
        if (name.size() + 4 > sizeof buffer) {
            out_ += first_ ? "\"" : ",\"";
            out_ += name;
            out_ += "\":";
        } else {
            char* p = buffer;
            if (!first_) *p++ = ',';
            *p++ = '"';
            std::memcpy(p, name.data(), name.size());
            p += name.size();
            *p++ = '"';
            *p++ = ':';
            out_.append(buffer, static_cast<std::size_t>(p - buffer));
        }
        first_ = false;
    }

    std::string& out_;
    bool first_ = true;
};

/// Reads a record's fields from a JSON object, strictly: every field's member must be there with a value of the
/// field's kind, and no other member may be. Faults throw a RecordError naming the value's JSON pointer.
class Reader {
public:
    Reader(const eng::RecordDocument& doc, const Value& object, const Path* at)
        : doc_(doc), object_(object), at_(at), next_(doc.First(object)) {}

    template <class T> void operator()(std::string_view name, T& value) {
        const Path step{at_, name};
        Read(doc_, Member(name), value, &step);
    }
    void Enum(std::string_view name, eng::EnumSlot& slot) {
        const Path step{at_, name};
        slot.Set(ReadEnum(Member(name), slot.Info(), &step));
    }
    /// Throws for a member no field took.
    void Finish() const;

    /// Reads `json`, which lies at `at`, into `value`.
    template <class T> static void Read(const eng::RecordDocument& doc, const Value& json, T& value, const Path* at);

    [[noreturn]] static void Fail(const Path* at, const std::string& message) {
        throw RecordError(Path::Pointer(at), message);
    }
    static std::int64_t ReadEnum(const Value& json, const eng::EnumInfo& info, const Path* at);
    static std::int32_t ReadInt(const Value& json, const Path* at);
    static float ReadFloat(const Value& json, const Path* at);
    static bool ReadBool(const Value& json, const Path* at);
    static std::string ReadString(const Value& json, const Path* at);
    static void ExpectObject(const Value& json, const Path* at);
    static void ExpectArray(const Value& json, const Path* at);
    /// The kind of value `json` is, for messages ("a text", "an array").
    static std::string_view KindOf(const Value& json);

private:
    const Value& Member(std::string_view name);
    bool Used(std::uint32_t i) const {
        return i < 64 ? (usedLow_ >> i) & 1u : usedHigh_.size() > i - 64 && usedHigh_[i - 64];
    }
    void Use(std::uint32_t i);

    const eng::RecordDocument& doc_;
    const Value& object_;
    const Path* at_;
    // Members are looked for from where the last one was found: written in field order, each is the next one.
    std::uint32_t next_;
    std::uint32_t nextOrdinal_ = 0;
    std::uint64_t usedLow_ = 0;
    std::vector<bool> usedHigh_; // members past the 64th
    std::uint32_t usedCount_ = 0;
};

template <class T> void Writer::Write(std::string& out, T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::is_enum_v<T>) {
        eng::AppendRecordInteger(out, static_cast<std::int64_t>(value));
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        eng::AppendRecordInteger(out, value);
    } else if constexpr (std::is_same_v<T, float>) {
        eng::AppendRecordFloat(out, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        eng::AppendRecordString(out, value);
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        if (value)
            eng::AppendRecordString(out, *value);
        else
            out += "null";
    } else if constexpr (std::is_same_v<T, eng::Vector2>) {
        out += '{';
        Writer w(out);
        w("x", value.x);
        w("y", value.y);
        out += '}';
    } else if constexpr (std::is_same_v<T, eng::Vector3>) {
        out += '{';
        Writer w(out);
        w("x", value.x);
        w("y", value.y);
        w("z", value.z);
        out += '}';
    } else if constexpr (std::is_same_v<T, eng::Quaternion>) {
        out += '{';
        Writer w(out);
        w("x", value.x);
        w("y", value.y);
        w("z", value.z);
        w("w", value.w);
        out += '}';
    } else if constexpr (std::is_same_v<T, eng::Color>) {
        out += '{';
        Writer w(out);
        w("r", value.r);
        w("g", value.g);
        w("b", value.b);
        w("a", value.a);
        out += '}';
    } else if constexpr (IsRef<T>::value) {
        // A live object cannot be named again after a restart: references are written empty.
        out += "null";
    } else if constexpr (IsShared<T>::value) {
        if (value)
            Write(out, *value);
        else
            out += "null";
    } else if constexpr (IsVector<T>::value) {
        out += '[';
        bool first = true;
        for (auto& item : value) {
            if (!first) out += ',';
            first = false;
            Write(out, item);
        }
        out += ']';
    } else if constexpr (HAS_SAVE_FIELDS<T> || HAS_FIELDS<T>) {
        out += '{';
        Writer writer(out);
        if constexpr (HAS_SAVE_FIELDS<T>)
            value.SaveFields(writer);
        else
            value.Fields(writer);
        out += '}';
    } else {
        static_assert(sizeof(T) == 0, "no saved form for this field type");
    }
}

template <class T> void Reader::Read(const eng::RecordDocument& doc, const Value& json, T& value, const Path* at) {
    if constexpr (std::is_same_v<T, bool>) {
        value = ReadBool(json, at);
    } else if constexpr (std::is_enum_v<T>) {
        value = static_cast<T>(ReadEnum(json, eng::EnumOf<T>(), at));
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        value = ReadInt(json, at);
    } else if constexpr (std::is_same_v<T, float>) {
        value = ReadFloat(json, at);
    } else if constexpr (std::is_same_v<T, std::string>) {
        value = ReadString(json, at);
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        if (json.kind == eng::RecordDocument::Kind::Null)
            value.reset();
        else
            value = ReadString(json, at);
    } else if constexpr (std::is_same_v<T, eng::Vector2> || std::is_same_v<T, eng::Vector3> ||
                         std::is_same_v<T, eng::Quaternion> || std::is_same_v<T, eng::Color>) {
        ExpectObject(json, at);
        Reader r(doc, json, at);
        if constexpr (std::is_same_v<T, eng::Color>) {
            r("r", value.r);
            r("g", value.g);
            r("b", value.b);
            r("a", value.a);
        } else {
            r("x", value.x);
            r("y", value.y);
            if constexpr (!std::is_same_v<T, eng::Vector2>) r("z", value.z);
            if constexpr (std::is_same_v<T, eng::Quaternion>) r("w", value.w);
        }
        r.Finish();
    } else if constexpr (IsRef<T>::value) {
        if (json.kind != eng::RecordDocument::Kind::Null) Fail(at, "expected null: references are not saved");
        value.Reset();
    } else if constexpr (IsShared<T>::value) {
        if (json.kind == eng::RecordDocument::Kind::Null) {
            value.reset();
        } else {
            auto made = std::make_shared<typename T::element_type>();
            Read(doc, json, *made, at);
            value = std::move(made);
        }
    } else if constexpr (IsVector<T>::value) {
        ExpectArray(json, at);
        T out;
        out.resize(json.size);
        std::uint32_t index = doc.First(json);
        for (std::uint32_t i = 0; i < json.size; ++i) {
            const Value& item = doc.At(index);
            const Path step{at, {}, i};
            Read(doc, item, out[i], &step);
            index = item.next;
        }
        value = std::move(out);
    } else if constexpr (HAS_SAVE_FIELDS<T> || HAS_FIELDS<T>) {
        ExpectObject(json, at);
        Reader reader(doc, json, at);
        if constexpr (HAS_SAVE_FIELDS<T>)
            value.SaveFields(reader);
        else
            value.Fields(reader);
        reader.Finish();
    } else {
        static_assert(sizeof(T) == 0, "no saved form for this field type");
    }
}

} // namespace record

/// The name a record type goes by in messages: its RECORD_NAME when it has one.
template <class R> constexpr std::string_view RecordName() {
    if constexpr (requires { R::RECORD_NAME; })
        return R::RECORD_NAME;
    else
        return "record";
}

/// A record type of saved objects (IGameSave::GetSaveDataType): how its records become compact JSON, members in
/// declaration order, and how saved text becomes a record again. One constant instance per type, from Of<R>().
/// A record type lists its fields in `template <class V> void Fields(V&)` (or `SaveFields` where its saved form
/// differs from its scene-file form), with fields of the kinds bool, 32-bit integers and enumerations (as
/// numbers), floats (bit for bit; "nan", "inf", "-inf" as texts), texts (an optional one as null when none),
/// vectors, quaternions and colours (as objects of their components), lists, shared records (null for none),
/// references (always null) and nested records.
class SaveRecordType {
public:
    SaveRecordType(const SaveRecordType&) = delete;
    SaveRecordType& operator=(const SaveRecordType&) = delete;

    /// The record type's name ("DatabaseVariables.Container").
    std::string_view Name() const { return name_; }
    /// The C++ type a record of it has inside its std::any.
    const std::type_info& Type() const { return type_; }

    /// The record's compact JSON; none when `record` does not hold this type.
    std::optional<std::string> Encode(std::any& record) const { return encode_(record); }
    /// A record of this type from its saved text; empty, with `error` set ("/pointer: message", or what the parser
    /// says), for text that does not read. Never throws for bad text. A `scratch` document kept by the caller spares
    /// the parse its allocations when records are read one after another.
    std::any Decode(std::string_view text, std::string& error, eng::RecordDocument* scratch = nullptr) const {
        return decode_(text, error, scratch);
    }

    /// The record type of R (a default-constructible record).
    template <class R> static const SaveRecordType& Of() {
        static const SaveRecordType type(RecordName<R>(), typeid(R), &EncodeAs<R>, &DecodeAs<R>);
        return type;
    }

    /// `value` (a record of any saved kind) as compact JSON.
    template <class R> static std::string EncodeValue(R& value) {
        std::string out;
        record::Writer::Write(out, value);
        return out;
    }
    /// Reads a parsed value into `value`; false with `error` ("/pointer: message") when it does not read. `value`
    /// may be partly written then.
    template <class R>
    static bool DecodeValue(const eng::RecordDocument& doc, const record::Value& json, R& value, std::string& error) {
        try {
            record::Reader::Read(doc, json, value, nullptr);
            return true;
        } catch (const RecordError& e) {
            error = Describe(e);
        }
        return false;
    }
    /// Parses `text` (into `scratch` when given) and reads it into `value`, as DecodeValue.
    template <class R>
    static bool DecodeText(std::string_view text, R& value, std::string& error,
                           eng::RecordDocument* scratch = nullptr) {
        eng::RecordDocument own;
        eng::RecordDocument& doc = scratch != nullptr ? *scratch : own;
        return doc.Parse(text, error) && DecodeValue(doc, doc.Root(), value, error);
    }

    /// "pointer: message", or the message alone for the whole record.
    static std::string Describe(const RecordError& e);
    /// The readable name of a C++ type, for messages.
    static std::string TypeName(const std::type_info& type);

private:
    using EncodeFn = std::optional<std::string> (*)(std::any&);
    using DecodeFn = std::any (*)(std::string_view, std::string&, eng::RecordDocument*);

    SaveRecordType(std::string_view name, const std::type_info& type, EncodeFn encode, DecodeFn decode)
        : name_(name), type_(type), encode_(encode), decode_(decode) {}

    template <class R> static std::optional<std::string> EncodeAs(std::any& record) {
        R* value = std::any_cast<R>(&record);
        if (value == nullptr) return std::nullopt;
        return EncodeValue(*value);
    }
    template <class R>
    static std::any DecodeAs(std::string_view text, std::string& error, eng::RecordDocument* scratch) {
        R value{};
        if (!DecodeText(text, value, error, scratch)) return {};
        return std::any(std::move(value));
    }

    std::string_view name_;
    const std::type_info& type_;
    EncodeFn encode_;
    DecodeFn decode_;
};

} // namespace Tavrin::Core
