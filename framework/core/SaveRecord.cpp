#include "framework/core/SaveRecord.h"

#include "engine/scene/ResourceLoader.h"

#include <fmt/format.h>

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

namespace Tavrin::Core {

namespace record {

using eng::RecordJson;

std::string_view Reader::KindOf(const RecordJson& json) {
    switch (json.type()) {
    case RecordJson::value_t::null:
        return "null";
    case RecordJson::value_t::boolean:
        return "a boolean";
    case RecordJson::value_t::string:
        return "a text";
    case RecordJson::value_t::array:
        return "an array";
    case RecordJson::value_t::object:
        return "an object";
    case RecordJson::value_t::number_integer:
    case RecordJson::value_t::number_unsigned:
        return "a whole number";
    case RecordJson::value_t::number_float:
        return "a number";
    default:
        return "something else";
    }
}

void Reader::Enter(std::string& pointer, std::string_view name) {
    pointer += '/';
    for (char c : name) {
        if (c == '~')
            pointer += "~0";
        else if (c == '/')
            pointer += "~1";
        else
            pointer += c;
    }
}

const RecordJson& Reader::Member(std::string_view name) {
    mark_ = pointer_.size();
    const auto& members = object_.get_ref<const RecordJson::object_t&>();
    if (used_.empty()) used_.assign(members.size(), false);
    std::size_t i = 0;
    for (auto it = members.begin(); it != members.end(); ++it, ++i) {
        if (it->first != name) continue;
        used_[i] = true;
        Enter(pointer_, name);
        return it->second;
    }
    Fail(pointer_, fmt::format("missing member '{}'", name));
}

void Reader::Leave() {
    pointer_.resize(mark_);
}

void Reader::Finish() const {
    std::size_t i = 0;
    for (const auto& [key, value] : object_.get_ref<const RecordJson::object_t&>()) {
        (void)value;
        if (i >= used_.size() || !used_[i]) Fail(pointer_, fmt::format("unknown member '{}'", key));
        ++i;
    }
}

std::int64_t Reader::ReadEnum(const RecordJson& json, const eng::EnumInfo& info, const std::string& pointer) {
    if (!json.is_number_integer())
        Fail(pointer, fmt::format("expected a {} value (a whole number), not {}", info.name, KindOf(json)));
    const bool fits = !json.is_number_unsigned() ||
                      json.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (fits) {
        const std::int64_t value = json.get<std::int64_t>();
        for (const auto& [name, v] : info.values)
            if (v == value) return value;
    }
    Fail(pointer, fmt::format("unknown {} value {}", info.name, json.dump()));
}

std::int32_t Reader::ReadInt(const RecordJson& json, const std::string& pointer) {
    if (!json.is_number_integer()) Fail(pointer, fmt::format("expected a whole number, not {}", KindOf(json)));
    constexpr std::int64_t LOW = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t HIGH = std::numeric_limits<std::int32_t>::max();
    if (json.is_number_unsigned() ? json.get<std::uint64_t>() > static_cast<std::uint64_t>(HIGH)
                                  : (json.get<std::int64_t>() < LOW || json.get<std::int64_t>() > HIGH))
        Fail(pointer, fmt::format("{} is out of the 32-bit range", json.dump()));
    return static_cast<std::int32_t>(json.get<std::int64_t>());
}

float Reader::ReadFloat(const RecordJson& json, const std::string& pointer) {
    if (std::optional<float> f = eng::FloatFromRecord(json)) return *f;
    if (json.is_number_float()) Fail(pointer, "the number is out of the range of a 32-bit float");
    Fail(pointer, fmt::format("expected a number (or \"nan\", \"inf\", \"-inf\"), not {}",
                              json.is_string() ? fmt::format("the text {}", json.dump()) : std::string(KindOf(json))));
}

bool Reader::ReadBool(const RecordJson& json, const std::string& pointer) {
    if (!json.is_boolean()) Fail(pointer, fmt::format("expected true or false, not {}", KindOf(json)));
    return json.get<bool>();
}

const std::string& Reader::ReadString(const RecordJson& json, const std::string& pointer) {
    if (!json.is_string()) Fail(pointer, fmt::format("expected a text, not {}", KindOf(json)));
    return json.get_ref<const std::string&>();
}

const RecordJson& Reader::ReadObject(const RecordJson& json, const std::string& pointer,
                                     std::initializer_list<std::string_view> names) {
    if (!json.is_object()) Fail(pointer, fmt::format("expected an object, not {}", KindOf(json)));
    for (std::string_view name : names)
        if (!json.contains(name)) Fail(pointer, fmt::format("missing member '{}'", name));
    if (json.size() != names.size()) {
        for (const auto& [key, value] : json.get_ref<const RecordJson::object_t&>()) {
            (void)value;
            bool known = false;
            for (std::string_view name : names)
                known = known || key == name;
            if (!known) Fail(pointer, fmt::format("unknown member '{}'", key));
        }
        Fail(pointer, "a member appears twice");
    }
    return json;
}

const RecordJson& Reader::ReadArray(const RecordJson& json, const std::string& pointer) {
    if (!json.is_array()) Fail(pointer, fmt::format("expected an array, not {}", KindOf(json)));
    return json;
}

} // namespace record

std::string SaveRecordType::Describe(const RecordError& e) {
    return e.Pointer().empty() ? std::string(e.what()) : fmt::format("{}: {}", e.Pointer(), e.what());
}

std::optional<eng::RecordJson> SaveRecordType::Parse(std::string_view text, std::string& error) {
    return eng::ParseRecordJson(text, error);
}

std::string SaveRecordType::TypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

} // namespace Tavrin::Core
