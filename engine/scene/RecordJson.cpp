#include "engine/scene/RecordJson.h"

#include <cmath>
#include <limits>

namespace eng {

namespace {

constexpr std::string_view NAN_TEXT = "nan";
constexpr std::string_view INF_TEXT = "inf";
constexpr std::string_view MINUS_INF_TEXT = "-inf";

} // namespace

RecordJson FloatToRecord(float v) {
    if (std::isnan(v)) return RecordJson(NAN_TEXT);
    if (std::isinf(v)) return RecordJson(v < 0.0f ? MINUS_INF_TEXT : INF_TEXT);
    return RecordJson(v);
}

std::optional<float> FloatFromRecord(const RecordJson& v) {
    switch (v.type()) {
    case RecordJson::value_t::number_float: {
        const float f = v.get<float>();
        if (!std::isfinite(f)) return std::nullopt;
        return f;
    }
    case RecordJson::value_t::number_integer:
        return static_cast<float>(v.get<std::int64_t>());
    case RecordJson::value_t::number_unsigned:
        return static_cast<float>(v.get<std::uint64_t>());
    case RecordJson::value_t::string: {
        const std::string& text = v.get_ref<const std::string&>();
        if (text == NAN_TEXT) return std::numeric_limits<float>::quiet_NaN();
        if (text == INF_TEXT) return std::numeric_limits<float>::infinity();
        if (text == MINUS_INF_TEXT) return -std::numeric_limits<float>::infinity();
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::string DumpRecordJson(const RecordJson& json) {
    return json.dump(-1, ' ', false, RecordJson::error_handler_t::replace);
}

} // namespace eng
