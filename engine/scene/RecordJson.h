#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// JSON of saved records: members kept in the order they were added, and numbers with a fraction or an exponent
/// held as 32-bit floats. A float is written as the shortest text that reads back to it and read straight into a
/// float (never through a double, whose second rounding could land on a neighbour), so every finite float comes
/// back bit for bit. Integers stay 64-bit.
using RecordJson =
    nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

/// The record value of a float: a JSON number when finite (-0 keeps its sign), else the text "nan", "inf" or
/// "-inf", which a JSON number cannot hold (a plain writer would put an unloadable null there).
RecordJson FloatToRecord(float v);
/// The float a record value holds: a number (integers too, rounded to the nearest float) or one of the three
/// texts FloatToRecord writes. None for any other value, and for a number beyond the float range (text such as
/// 1e39 parses to an infinity, which no writer of ours produces).
std::optional<float> FloatFromRecord(const RecordJson& v);

/// Compact text, members in order. Text that is not valid UTF-8 is written with U+FFFD in place of each bad byte,
/// so the result always parses.
std::string DumpRecordJson(const RecordJson& json);

} // namespace eng
