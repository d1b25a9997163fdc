#pragma once

#include "engine/core/Fields.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/RecordJson.h"

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <initializer_list>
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
template <class T> constexpr bool HAS_SAVE_FIELDS = requires { &T::template SaveFields<int>; };
template <class T> constexpr bool HAS_FIELDS = requires { &T::template Fields<int>; };

template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsShared : std::false_type {};
template <class T> struct IsShared<std::shared_ptr<T>> : std::true_type {};
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<eng::Ref<T>> : std::true_type {};

/// Writes a record's fields, in the order its Fields (or SaveFields) member visits them, into a JSON object.
class Writer {
public:
    explicit Writer(eng::RecordJson& object) : object_(object) {}

    template <class T> void operator()(std::string_view name, T& value) { Put(name, Write(value)); }
    /// A field whose enumeration is known only through its slot (an integer seen as an enum).
    void Enum(std::string_view name, eng::EnumSlot& slot) { Put(name, eng::RecordJson(slot.Get())); }

    template <class T> static eng::RecordJson Write(T& value);

private:
    void Put(std::string_view name, eng::RecordJson value) {
        object_.get_ref<eng::RecordJson::object_t&>().emplace_back(std::string(name), std::move(value));
    }

    eng::RecordJson& object_;
};

/// Reads a record's fields from a JSON object, strictly: every field's member must be there with a value of the
/// field's kind, and no other member may be. Faults throw a RecordError naming the value's JSON pointer.
class Reader {
public:
    Reader(const eng::RecordJson& object, std::string& pointer) : object_(object), pointer_(pointer) {}

    template <class T> void operator()(std::string_view name, T& value) {
        const eng::RecordJson& member = Member(name);
        Read(member, value, pointer_);
        Leave();
    }
    void Enum(std::string_view name, eng::EnumSlot& slot) {
        const eng::RecordJson& member = Member(name);
        slot.Set(ReadEnum(member, slot.Info(), pointer_));
        Leave();
    }
    /// Throws for a member no field visited.
    void Finish() const;

    /// Reads `json` into `value`; `pointer` is the JSON pointer of `json` and is left as it was.
    template <class T> static void Read(const eng::RecordJson& json, T& value, std::string& pointer);

    [[noreturn]] static void Fail(const std::string& pointer, const std::string& message) {
        throw RecordError(pointer, message);
    }
    static std::int64_t ReadEnum(const eng::RecordJson& json, const eng::EnumInfo& info, const std::string& pointer);
    static std::int32_t ReadInt(const eng::RecordJson& json, const std::string& pointer);
    static float ReadFloat(const eng::RecordJson& json, const std::string& pointer);
    static bool ReadBool(const eng::RecordJson& json, const std::string& pointer);
    static const std::string& ReadString(const eng::RecordJson& json, const std::string& pointer);
    /// The object, with exactly the members `names`.
    static const eng::RecordJson& ReadObject(const eng::RecordJson& json, const std::string& pointer,
                                             std::initializer_list<std::string_view> names);
    static const eng::RecordJson& ReadArray(const eng::RecordJson& json, const std::string& pointer);
    /// The kind of value `json` is, for messages ("a text", "an array").
    static std::string_view KindOf(const eng::RecordJson& json);
    /// `pointer` with the member `name` appended, escaped as JSON pointers escape it.
    static void Enter(std::string& pointer, std::string_view name);

private:
    const eng::RecordJson& Member(std::string_view name);
    void Leave();

    const eng::RecordJson& object_;
    std::string& pointer_;
    std::size_t mark_ = 0;
    std::vector<bool> used_; // by member index
};

template <class T> eng::RecordJson Writer::Write(T& value) {
    using eng::RecordJson;
    if constexpr (std::is_same_v<T, bool>) {
        return RecordJson(value);
    } else if constexpr (std::is_enum_v<T>) {
        return RecordJson(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        return RecordJson(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_same_v<T, float>) {
        return eng::FloatToRecord(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return RecordJson(value);
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        return value ? RecordJson(*value) : RecordJson(nullptr);
    } else if constexpr (std::is_same_v<T, eng::Vector2>) {
        return RecordJson::object({{"x", eng::FloatToRecord(value.x)}, {"y", eng::FloatToRecord(value.y)}});
    } else if constexpr (std::is_same_v<T, eng::Vector3>) {
        return RecordJson::object({{"x", eng::FloatToRecord(value.x)},
                                   {"y", eng::FloatToRecord(value.y)},
                                   {"z", eng::FloatToRecord(value.z)}});
    } else if constexpr (std::is_same_v<T, eng::Quaternion>) {
        return RecordJson::object({{"x", eng::FloatToRecord(value.x)},
                                   {"y", eng::FloatToRecord(value.y)},
                                   {"z", eng::FloatToRecord(value.z)},
                                   {"w", eng::FloatToRecord(value.w)}});
    } else if constexpr (std::is_same_v<T, eng::Color>) {
        return RecordJson::object({{"r", eng::FloatToRecord(value.r)},
                                   {"g", eng::FloatToRecord(value.g)},
                                   {"b", eng::FloatToRecord(value.b)},
                                   {"a", eng::FloatToRecord(value.a)}});
    } else if constexpr (IsRef<T>::value) {
        // A live object cannot be named again after a restart: references are written empty.
        return RecordJson(nullptr);
    } else if constexpr (IsShared<T>::value) {
        return value ? Write(*value) : RecordJson(nullptr);
    } else if constexpr (IsVector<T>::value) {
        RecordJson array = RecordJson::array();
        auto& items = array.get_ref<RecordJson::array_t&>();
        items.reserve(value.size());
        for (auto& item : value)
            items.push_back(Write(item));
        return array;
    } else if constexpr (HAS_SAVE_FIELDS<T>) {
        RecordJson object = RecordJson::object();
        Writer writer(object);
        value.SaveFields(writer);
        return object;
    } else if constexpr (HAS_FIELDS<T>) {
        RecordJson object = RecordJson::object();
        Writer writer(object);
        value.Fields(writer);
        return object;
    } else {
        static_assert(sizeof(T) == 0, "no saved form for this field type");
    }
}

template <class T> void Reader::Read(const eng::RecordJson& json, T& value, std::string& pointer) {
    if constexpr (std::is_same_v<T, bool>) {
        value = ReadBool(json, pointer);
    } else if constexpr (std::is_enum_v<T>) {
        value = static_cast<T>(ReadEnum(json, eng::EnumOf<T>(), pointer));
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        value = ReadInt(json, pointer);
    } else if constexpr (std::is_same_v<T, float>) {
        value = ReadFloat(json, pointer);
    } else if constexpr (std::is_same_v<T, std::string>) {
        value = ReadString(json, pointer);
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        if (json.is_null())
            value.reset();
        else
            value = ReadString(json, pointer);
    } else if constexpr (std::is_same_v<T, eng::Vector2> || std::is_same_v<T, eng::Vector3> ||
                         std::is_same_v<T, eng::Quaternion> || std::is_same_v<T, eng::Color>) {
        auto component = [&](const eng::RecordJson& object, std::string_view name, float& out) {
            const std::size_t mark = pointer.size();
            Enter(pointer, name);
            out = ReadFloat(object[std::string(name)], pointer);
            pointer.resize(mark);
        };
        if constexpr (std::is_same_v<T, eng::Vector2>) {
            const eng::RecordJson& o = ReadObject(json, pointer, {"x", "y"});
            component(o, "x", value.x);
            component(o, "y", value.y);
        } else if constexpr (std::is_same_v<T, eng::Vector3>) {
            const eng::RecordJson& o = ReadObject(json, pointer, {"x", "y", "z"});
            component(o, "x", value.x);
            component(o, "y", value.y);
            component(o, "z", value.z);
        } else if constexpr (std::is_same_v<T, eng::Quaternion>) {
            const eng::RecordJson& o = ReadObject(json, pointer, {"x", "y", "z", "w"});
            component(o, "x", value.x);
            component(o, "y", value.y);
            component(o, "z", value.z);
            component(o, "w", value.w);
        } else {
            const eng::RecordJson& o = ReadObject(json, pointer, {"r", "g", "b", "a"});
            component(o, "r", value.r);
            component(o, "g", value.g);
            component(o, "b", value.b);
            component(o, "a", value.a);
        }
    } else if constexpr (IsRef<T>::value) {
        if (!json.is_null()) Fail(pointer, "expected null: references are not saved");
        value.Reset();
    } else if constexpr (IsShared<T>::value) {
        if (json.is_null()) {
            value.reset();
        } else {
            auto made = std::make_shared<typename T::element_type>();
            Read(json, *made, pointer);
            value = std::move(made);
        }
    } else if constexpr (IsVector<T>::value) {
        const auto& items = ReadArray(json, pointer).template get_ref<const eng::RecordJson::array_t&>();
        T out;
        out.resize(items.size());
        const std::size_t mark = pointer.size();
        for (std::size_t i = 0; i < items.size(); ++i) {
            pointer += '/';
            pointer += std::to_string(i);
            Read(items[i], out[i], pointer);
            pointer.resize(mark);
        }
        value = std::move(out);
    } else if constexpr (HAS_SAVE_FIELDS<T> || HAS_FIELDS<T>) {
        if (!json.is_object()) Fail(pointer, std::string("expected an object, not ") + std::string(KindOf(json)));
        Reader reader(json, pointer);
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
    /// says), for text that does not read. Never throws for bad text.
    std::any Decode(std::string_view text, std::string& error) const { return decode_(text, error); }

    /// The record type of R (a default-constructible record).
    template <class R> static const SaveRecordType& Of() {
        static const SaveRecordType type(RecordName<R>(), typeid(R), &EncodeAs<R>, &DecodeAs<R>);
        return type;
    }

    /// Encodes `value` (a record of any saved kind) to compact JSON.
    template <class R> static std::string EncodeValue(R& value) {
        return eng::DumpRecordJson(record::Writer::Write(value));
    }
    /// Reads parsed JSON into `value`; false with `error` ("/pointer: message") when it does not read. `value` may
    /// be partly written then.
    template <class R> static bool DecodeValue(const eng::RecordJson& json, R& value, std::string& error) {
        std::string pointer;
        try {
            record::Reader::Read(json, value, pointer);
            return true;
        } catch (const RecordError& e) {
            error = Describe(e);
        }
        return false;
    }
    /// Parses `text` and reads it into `value`, as DecodeValue.
    template <class R> static bool DecodeText(std::string_view text, R& value, std::string& error) {
        std::optional<eng::RecordJson> json = Parse(text, error);
        return json && DecodeValue(*json, value, error);
    }

    /// "pointer: message", or the message alone for the whole record.
    static std::string Describe(const RecordError& e);
    /// The JSON of saved text, or none with `error` set.
    static std::optional<eng::RecordJson> Parse(std::string_view text, std::string& error);
    /// The readable name of a C++ type, for messages.
    static std::string TypeName(const std::type_info& type);

private:
    using EncodeFn = std::optional<std::string> (*)(std::any&);
    using DecodeFn = std::any (*)(std::string_view, std::string&);

    SaveRecordType(std::string_view name, const std::type_info& type, EncodeFn encode, DecodeFn decode)
        : name_(name), type_(type), encode_(encode), decode_(decode) {}

    template <class R> static std::optional<std::string> EncodeAs(std::any& record) {
        R* value = std::any_cast<R>(&record);
        if (value == nullptr) return std::nullopt;
        return EncodeValue(*value);
    }
    template <class R> static std::any DecodeAs(std::string_view text, std::string& error) {
        R value{};
        if (!DecodeText(text, value, error)) return {};
        return std::any(std::move(value));
    }

    std::string_view name_;
    const std::type_info& type_;
    EncodeFn encode_;
    DecodeFn decode_;
};

} // namespace Tavrin::Core
