/*
 * Sets an existing global variable from text, reading the text according to the variable's own
 * data type. SetGlobalFromText checks the name, then whether the type has a text form, then
 * parses, and only then writes, so a failure at an earlier step leaves the variable alone. Each
 * failure returns false with a message in `error`; on success `error` keeps whatever the caller
 * had in it.
 */
#include "framework/variables/SetGlobalFromText.h"

#include "framework/variables/Boxed.h"
#include "framework/variables/DataType.h"
#include "framework/variables/VariablesManager.h"

#include "engine/core/NumberText.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <fmt/format.h>

#include <array>
#include <cstddef>
#include <optional>

namespace Tavrin::Variables {

namespace {

/// Exactly N numbers separated by commas.
template <std::size_t N> std::optional<std::array<float, N>> Numbers(std::string_view text) {
    std::array<float, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        const std::size_t comma = text.find(',');
        const bool last = i + 1 == N;
        // The last number must have no comma after it and the others must have one. For N = 2,
        // "1,2" passes, "1" fails in the first round for lack of a comma, and "1,2,3" fails in the
        // second because one is left.
        if (last != (comma == std::string_view::npos)) return std::nullopt;
        const std::optional<float> value = eng::ParseFloat(text.substr(0, comma));
        if (!value) return std::nullopt;
        out[i] = *value;
        if (!last) text.remove_prefix(comma + 1);
    }
    return out;
}

std::optional<Boxed> FromText(DataType type, std::string_view text) {
    switch (type) {
    case DataType::Number:
        if (std::optional<float> value = eng::ParseFloat(text)) return Boxed(*value);
        return std::nullopt;
    case DataType::Bool:
        if (text == "true") return Boxed(true);
        if (text == "false") return Boxed(false);
        return std::nullopt;
    case DataType::String:
        // Any text is accepted as it stands, the empty one included, so a String variable cannot
        // fail to parse.
        return Boxed(text);
    case DataType::Color:
        if (std::optional<eng::Color> color = eng::Color::FromHex(text)) return Boxed(*color);
        return std::nullopt;
    case DataType::Vector2:
        if (auto v = Numbers<2>(text)) return Boxed(eng::Vector2{(*v)[0], (*v)[1]});
        return std::nullopt;
    case DataType::Vector3:
        if (auto v = Numbers<3>(text)) return Boxed(eng::Vector3{(*v)[0], (*v)[1], (*v)[2]});
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// Has to match the cases of FromText: a type with a parser but no phrase here is refused before
// parsing, and one with a phrase but no parser would reject every text. String needs no phrase and
// is let through by name in SetGlobalFromText.
std::string_view Expected(DataType type) {
    switch (type) {
    case DataType::Number:
        return "a number";
    case DataType::Bool:
        return "true or false";
    case DataType::Color:
        return "a colour #rrggbb";
    case DataType::Vector2:
        return "x,y";
    case DataType::Vector3:
        return "x,y,z";
    default:
        return "";
    }
}

} // namespace

bool SetGlobalFromText(std::string_view name, std::string_view text, std::string& error) {
    if (!VariablesManager::ExistsGlobal(name)) {
        error = "unknown global variable";
        return false;
    }
    const DataType type = VariablesManager::GetGlobalType(name);
    const std::string_view expected = Expected(type);
    if (type != DataType::String && expected.empty()) {
        const std::string_view typeName = eng::EnumOf<DataType>().NameOf(static_cast<std::int64_t>(type));
        error = fmt::format("a {} variable cannot be set from text", typeName.empty() ? "typeless" : typeName);
        return false;
    }
    std::optional<Boxed> value = FromText(type, text);
    if (!value) {
        error = fmt::format("'{}' is not {}", text, expected);
        return false;
    }
    // Only a TypeError becomes a message; any other exception passes on to the caller.
    try {
        VariablesManager::SetGlobal(name, *value);
    } catch (const TypeError& e) {
        error = e.what();
        return false;
    }
    return true;
}

} // namespace Tavrin::Variables
