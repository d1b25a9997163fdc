#pragma once

#include "framework/variables/AssetPathRef.h"
#include "framework/variables/TypeError.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace Tavrin::Variables {

/// A dynamically typed value that carries its own kind, as variables pass values around. Integers stay
/// distinct from floating numbers; unboxing is strict (another kind is a TypeError), while ToNumber is the
/// general numeric conversion.
class Boxed {
public:
    enum class Kind {
        None,
        Int32,
        Int64,
        Float,
        Double,
        Bool,
        String,
        Color,
        Vector2,
        Vector3,
        Texture2D,
        Sprite,
        SceneObject
    };

    // Implicit, so a value is passed where a boxed one is expected: SetGlobal("total-ammo", 7).
    // NOLINTBEGIN(google-explicit-constructor)
    Boxed() = default;
    Boxed(std::nullptr_t) {}
    Boxed(std::int32_t v) : value_(v) {}
    Boxed(std::int64_t v) : value_(v) {}
    Boxed(float v) : value_(v) {}
    Boxed(double v) : value_(v) {}
    Boxed(bool v) : value_(v) {}
    Boxed(std::string v) : value_(std::move(v)) {}
    Boxed(std::string_view v) : value_(std::string(v)) {}
    Boxed(const char* v) : value_(std::string(v)) {}
    Boxed(eng::Color v) : value_(v) {}
    Boxed(eng::Vector2 v) : value_(v) {}
    Boxed(eng::Vector3 v) : value_(v) {}
    Boxed(Texture2DRef v) : value_(std::move(v)) {}
    Boxed(SpriteRef v) : value_(std::move(v)) {}
    Boxed(eng::Ref<eng::SceneObject> v) : value_(std::move(v)) {}
    Boxed(eng::SceneObject* v) : value_(eng::Ref<eng::SceneObject>(v)) {}
    // NOLINTEND(google-explicit-constructor)
    /// Other integer types would pick an overload by accident; box them as Int32 or Int64 explicitly.
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, std::int32_t> &&
             !std::is_same_v<T, std::int64_t>) Boxed(T)
    = delete;

    Kind GetKind() const { return static_cast<Kind>(value_.index()); }
    bool IsNone() const { return GetKind() == Kind::None; }
    /// An integer or floating number.
    bool IsNumber() const;
    /// Whether it holds exactly a T.
    template <class T> bool Is() const { return std::holds_alternative<T>(value_); }

    /// The held T; any other kind, none included, is a TypeError.
    template <class T> const T& As() const {
        if (const T* held = std::get_if<T>(&value_)) return *held;
        ThrowKindMismatch(static_cast<Kind>(Storage(std::in_place_type<T>).index()));
    }

    /// The general numeric conversion to a 32-bit float: numbers convert numerically, a boolean gives 1 or 0,
    /// a text is parsed as a number, none gives 0. Anything else, or a text that is not a number, is a
    /// TypeError.
    float ToNumber() const;

    /// The value's text form: numbers as the shortest text that reads back (eng::FormatFloat for floats),
    /// "true"/"false", the text itself, colours "#RRGGBBAA", vectors "x,y[,z]", asset paths, a scene object's
    /// name. No value for none or a destroyed scene object.
    std::optional<std::string> ToText() const;

    /// "None", "Int32", ... for messages.
    static std::string_view KindName(Kind kind);

private:
    using Storage =
        std::variant<std::monostate, std::int32_t, std::int64_t, float, double, bool, std::string, eng::Color,
                     eng::Vector2, eng::Vector3, Texture2DRef, SpriteRef, eng::Ref<eng::SceneObject>>;

    [[noreturn]] void ThrowKindMismatch(Kind wanted) const;

    Storage value_;
};

} // namespace Tavrin::Variables
