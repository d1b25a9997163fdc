/*
 * Turns parsed JSON into field values for saved records, and words the fault when a value does not
 * fit. A record's field visitor calls the reader once per field: Member finds the JSON member, a
 * Read function checks its kind and range, and Finish then rejects what no field took. The
 * reader's cursor and used marks are shared by these calls, so Finish has to come after the last
 * field. Every fault goes through Fail, which throws with the value's JSON pointer, and Describe
 * joins pointer and message into one line.
 */
#include "framework/core/SaveRecord.h"

#include <fmt/format.h>

#include <cxxabi.h>

#include <cstdlib>
#include <limits>
#include <memory>

namespace Tavrin::Core {

namespace record {

using Kind = eng::RecordDocument::Kind;

std::string_view Reader::KindOf(const Value& json) {
    switch (json.kind) {
    case Kind::Null:
        return "null";
    case Kind::False:
    case Kind::True:
        return "a boolean";
    case Kind::String:
        return "a text";
    case Kind::Array:
        return "an array";
    case Kind::Object:
        return "an object";
    case Kind::Number:
        // The spelling decides, not the value: 5 is whole, while 5.0 and 5e0 are not, so integer
        // and enumeration fields refuse them.
        return json.text.find_first_of(".eE") == std::string_view::npos ? "a whole number" : "a number";
    }
    return "something else";
}

// The chain runs from the innermost step outwards, so the steps are collected first and spelled in
// reverse. Element 3 of "variables", then its member "type", gives "/variables/3/type".
std::string Path::Pointer(const Path* path) {
    std::vector<const Path*> steps;
    for (; path != nullptr; path = path->parent)
        steps.push_back(path);
    std::string pointer;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        pointer += '/';
        if ((*it)->name.empty()) {
            pointer += std::to_string((*it)->index);
            continue;
        }
        // '~' and '/' have a meaning in a JSON pointer, so a member named "a/b" is written "a~1b".
        for (char c : (*it)->name) {
            if (c == '~')
                pointer += "~0";
            else if (c == '/')
                pointer += "~1";
            else
                pointer += c;
        }
    }
    return pointer;
}

// Marks the member at position i as taken. The first 64 fit in one integer without allocating;
// position 70 goes to usedHigh_[6], growing it to 7 entries.
void Reader::Use(std::uint32_t i) {
    ++usedCount_;
    if (i < 64) {
        usedLow_ |= std::uint64_t{1} << i;
        return;
    }
    if (usedHigh_.size() <= i - 64) usedHigh_.resize(i - 64 + 1, false);
    usedHigh_[i - 64] = true;
}

const Value& Reader::Member(std::string_view name) {
    const std::uint32_t count = object_.size;
    // From where the last member was found, round to where the search began.
    std::uint32_t index = next_;
    // The index is a place in the whole document, the ordinal a place within this object; both
    // must advance together because the used marks go by ordinal.
    std::uint32_t ordinal = nextOrdinal_;
    for (std::uint32_t seen = 0; seen < count; ++seen) {
        // Past the last member the search wraps. With members x, y, z, asking for z leaves the
        // ordinal at 3, so a following request for x restarts at 0.
        if (ordinal == count) {
            index = doc_.First(object_);
            ordinal = 0;
        }
        const Value& member = doc_.At(index);
        if (member.keyEscaped ? eng::RecordDocument::Key(member) == name : member.key == name) {
            if (Used(ordinal)) Fail(at_, fmt::format("member '{}' appears twice", name));
            // A member is marked once at most, which lets Finish compare usedCount_ with the
            // object's size.
            Use(ordinal);
            next_ = member.next;
            nextOrdinal_ = ordinal + 1;
            return member;
        }
        index = member.next;
        ++ordinal;
    }
    Fail(at_, fmt::format("missing member '{}'", name));
}

void Reader::Finish() const {
    // Equal counts mean nothing is left over, so the nested search below runs only for a record
    // about to be refused.
    if (usedCount_ == object_.size) return; // every member was some field's
    std::uint32_t index = doc_.First(object_);
    for (std::uint32_t i = 0; i < object_.size; ++i) {
        const Value& member = doc_.At(index);
        if (!Used(i)) {
            // A name a field took already appears twice; any other is unknown.
            const std::string key = eng::RecordDocument::Key(member);
            std::uint32_t other = doc_.First(object_);
            for (std::uint32_t k = 0; k < object_.size; ++k) {
                const Value& m = doc_.At(other);
                if (k != i && Used(k) && eng::RecordDocument::Key(m) == key)
                    Fail(at_, fmt::format("member '{}' appears twice", key));
                other = m.next;
            }
            Fail(at_, fmt::format("unknown member '{}'", key));
        }
        index = member.next;
    }
}

std::int64_t Reader::ReadEnum(const Value& json, const eng::EnumInfo& info, const Path* at) {
    const std::optional<std::int64_t> value = eng::RecordDocument::Integer(json);
    // A whole number that Integer cannot return passes this check and is reported below as an
    // unknown value, with its digits.
    if (!value && (json.kind != Kind::Number || KindOf(json) != "a whole number"))
        Fail(at, fmt::format("expected a {} value (a whole number), not {}", info.name, KindOf(json)));
    if (value)
        for (const auto& [name, v] : info.values)
            if (v == *value) return *value;
    Fail(at, fmt::format("unknown {} value {}", info.name, json.text));
}

std::int32_t Reader::ReadInt(const Value& json, const Path* at) {
    if (json.kind != Kind::Number || KindOf(json) != "a whole number")
        Fail(at, fmt::format("expected a whole number, not {}", KindOf(json)));
    // The range is checked in 64 bits before narrowing: 2147483647 passes, 2147483648 is a fault
    // instead of wrapping to a negative number.
    const std::optional<std::int64_t> value = eng::RecordDocument::Integer(json);
    if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max())
        Fail(at, fmt::format("{} is out of the 32-bit range", json.text));
    return static_cast<std::int32_t>(*value);
}

float Reader::ReadFloat(const Value& json, const Path* at) {
    // Conversion comes first because some texts, such as "nan", are valid floats; only after it
    // fails is the reason worked out.
    if (std::optional<float> f = eng::RecordDocument::Float(json)) return *f;
    if (eng::RecordDocument::IsNumberOutOfFloatRange(json))
        Fail(at, fmt::format("{} is out of the range of a 32-bit float", json.text));
    Fail(at, fmt::format("expected a number (or \"nan\", \"inf\", \"-inf\"), not {}",
                         json.kind == Kind::String ? fmt::format("the text \"{}\"", json.text)
                                                   : std::string(KindOf(json))));
}

bool Reader::ReadBool(const Value& json, const Path* at) {
    if (json.kind != Kind::True && json.kind != Kind::False)
        Fail(at, fmt::format("expected true or false, not {}", KindOf(json)));
    return json.kind == Kind::True;
}

std::string Reader::ReadString(const Value& json, const Path* at) {
    if (json.kind != Kind::String) Fail(at, fmt::format("expected a text, not {}", KindOf(json)));
    return eng::RecordDocument::Text(json);
}

// Callers run this before building a Reader on the value, since the Reader's constructor already
// asks for the first member.
void Reader::ExpectObject(const Value& json, const Path* at) {
    if (json.kind != Kind::Object) Fail(at, fmt::format("expected an object, not {}", KindOf(json)));
}

void Reader::ExpectArray(const Value& json, const Path* at) {
    if (json.kind != Kind::Array) Fail(at, fmt::format("expected an array, not {}", KindOf(json)));
}

} // namespace record

std::string SaveRecordType::Describe(const RecordError& e) {
    return e.Pointer().empty() ? std::string(e.what()) : fmt::format("{}: {}", e.Pointer(), e.what());
}

std::string SaveRecordType::TypeName(const std::type_info& type) {
    int status = 0;
    // The demangler returns a buffer from malloc, so it is released with free. If demangling
    // fails, the raw type name is returned.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

} // namespace Tavrin::Core
