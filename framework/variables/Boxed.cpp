/*
 * Converts a boxed value to a number or to text and names its kind for error messages. Each
 * conversion switches on GetKind and then takes the matching alternative out of value_, so kind
 * and stored type must stay in step. ToNumber throws a TypeError for what it cannot convert, while
 * ToText answers with no text when there is nothing to show.
 */
#include "framework/variables/Boxed.h"

#include "engine/core/NumberText.h"

#include <fmt/format.h>

namespace Tavrin::Variables {

namespace {

// Indexed by the numeric value of Kind, so the order here must follow that enumeration; a new kind
// needs its name at the same position.
constexpr std::string_view KIND_NAMES[] = {"None",  "Int32",   "Int64",   "Float",     "Double", "Bool",       "String",
                                           "Color", "Vector2", "Vector3", "Texture2D", "Sprite", "SceneObject"};

} // namespace

// Narrower than what ToNumber accepts: Bool, String and None also convert there but do not count
// as numbers here.
bool Boxed::IsNumber() const {
    const Kind kind = GetKind();
    return kind == Kind::Int32 || kind == Kind::Int64 || kind == Kind::Float || kind == Kind::Double;
}

float Boxed::ToNumber() const {
    switch (GetKind()) {
    case Kind::None:
        return 0.0f;
    case Kind::Int32:
        // A float holds 24 significant bits, so larger integers may be rounded: 16777217 becomes
        // 16777216.
        return static_cast<float>(std::get<std::int32_t>(value_));
    case Kind::Int64:
        return static_cast<float>(std::get<std::int64_t>(value_));
    case Kind::Float:
        return std::get<float>(value_);
    case Kind::Double:
        return static_cast<float>(std::get<double>(value_));
    case Kind::Bool:
        // Lets a flag take part in arithmetic as 1 or 0.
        return std::get<bool>(value_) ? 1.0f : 0.0f;
    case Kind::String: {
        const std::string& text = std::get<std::string>(value_);
        // Text that does not parse is an error rather than 0, so a mistyped number is not mistaken
        // for a real zero.
        if (std::optional<float> parsed = eng::ParseFloat(text)) return *parsed;
        throw TypeError(fmt::format("the text '{}' is not a number", text));
    }
    // Colours, vectors, assets and scene objects end here, as they have no single number to stand
    // for them.
    default:
        throw TypeError(fmt::format("a {} value does not convert to a number", KindName(GetKind())));
    }
}

// No text is distinct from empty text: an empty String returns "", while None returns nullopt,
// which BaseHelperVariable::ValueText shows as "null".
std::optional<std::string> Boxed::ToText() const {
    switch (GetKind()) {
    case Kind::None:
        return std::nullopt;
    case Kind::Int32:
        return eng::FormatInteger(std::get<std::int32_t>(value_));
    case Kind::Int64:
        return eng::FormatInteger(std::get<std::int64_t>(value_));
    case Kind::Float:
        return eng::FormatFloat(std::get<float>(value_));
    case Kind::Double:
        // Numbers are shared as 32-bit floats, so a double is shown as the float it becomes.
        return eng::FormatFloat(static_cast<float>(std::get<double>(value_)));
    case Kind::Bool:
        return std::string(std::get<bool>(value_) ? "true" : "false");
    case Kind::String:
        return std::get<std::string>(value_);
    case Kind::Color:
        return std::get<eng::Color>(value_).ToHexRGBA();
    case Kind::Vector2: {
        const eng::Vector2 v = std::get<eng::Vector2>(value_);
        // Components are joined by a bare comma without spaces or brackets, as for Vector3 below.
        return eng::FormatFloat(v.x) + "," + eng::FormatFloat(v.y);
    }
    case Kind::Vector3: {
        const eng::Vector3 v = std::get<eng::Vector3>(value_);
        return eng::FormatFloat(v.x) + "," + eng::FormatFloat(v.y) + "," + eng::FormatFloat(v.z);
    }
    case Kind::Texture2D:
        return std::get<Texture2DRef>(value_).path;
    case Kind::Sprite:
        return std::get<SpriteRef>(value_).path;
    case Kind::SceneObject:
        // The reference may have outlived its object, so it is resolved first; a missing object
        // has no text, just like None.
        if (const eng::SceneObject* object = std::get<eng::Ref<eng::SceneObject>>(value_).Get()) return object->Name();
        return std::nullopt;
    }
    return std::nullopt;
}

// The bound check keeps a kind without a table entry from reading past the end, which matters as
// this runs while errors are being reported.
std::string_view Boxed::KindName(Kind kind) {
    const auto index = static_cast<std::size_t>(kind);
    return index < std::size(KIND_NAMES) ? KIND_NAMES[index] : "unknown";
}

// Takes only the wanted kind, as the actual one is read from this value.
void Boxed::ThrowKindMismatch(Kind wanted) const {
    throw TypeError(fmt::format("expected a {} value, got {}", KindName(wanted), KindName(GetKind())));
}

} // namespace Tavrin::Variables
