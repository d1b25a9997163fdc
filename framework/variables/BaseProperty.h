#pragma once

#include "framework/variables/AssetPathRef.h"
#include "framework/variables/Boxed.h"
#include "framework/variables/HelperGlobalVariable.h"
#include "framework/variables/HelperListVariable.h"
#include "framework/variables/HelperLocalVariable.h"

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Tavrin::Variables {

/// Where a property's value comes from (`BaseProperty.OPTION`).
enum class PropertyOption : std::int32_t {
    Value = 0,
    UseGlobalVariable = 1,
    UseLocalVariable = 2,
    UseListVariable = 3
};

namespace detail {
/// Writes the legacy-call warning to the current World's log.
void WarnLegacyGetValue();
/// Value types must come exactly as T; reference types may also come as none.
template <class T> T Unbox(const Boxed& boxed) {
    if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        if (boxed.IsNone()) return std::nullopt;
        return boxed.As<std::string>();
    } else if constexpr (std::is_same_v<T, eng::Ref<eng::SceneObject>> || std::is_same_v<T, Texture2DRef> ||
                         std::is_same_v<T, SpriteRef>) {
        if (boxed.IsNone()) return T{};
        return boxed.As<T>();
    } else {
        return boxed.As<T>();
    }
}
} // namespace detail

/// A setting of an action, condition or igniter that yields a T at run time: a constant, or the value of a
/// global, local or list variable read when asked.
template <class T> class BaseProperty {
public:
    using OPTION = PropertyOption;

    OPTION optionIndex = OPTION::Value;
    T value{};
    HelperGlobalVariable global;
    HelperLocalVariable local;
    HelperGetListVariable list;

    BaseProperty() = default;
    explicit BaseProperty(T constant) : value(std::move(constant)) {}
    BaseProperty(const BaseProperty&) = default;
    BaseProperty& operator=(const BaseProperty&) = default;
    BaseProperty(BaseProperty&&) noexcept = default;
    BaseProperty& operator=(BaseProperty&&) noexcept = default;
    virtual ~BaseProperty() = default;

    /// The constant, or the variable's value for `invoker`. A value type needs a variable of exactly that kind
    /// (none included, anything else is a TypeError); a reference type takes none as none. A missing list
    /// throws a MissingReferenceError.
    T GetValue(eng::SceneObject* invoker) {
        switch (optionIndex) {
        case OPTION::Value:
            return value;
        case OPTION::UseGlobalVariable:
            return detail::Unbox<T>(global.Get(nullptr));
        case OPTION::UseLocalVariable:
            return detail::Unbox<T>(local.Get(invoker));
        case OPTION::UseListVariable:
            return detail::Unbox<T>(list.Get(invoker));
        }
        return T{};
    }
    /// The legacy form without an invoker: warns in the log, then GetValue(none).
    T GetValue() {
        detail::WarnLegacyGetValue();
        return GetValue(nullptr);
    }

    /// The constant's text, or "(Global Variable)", "(Local Variable)", "(List Variable)".
    virtual std::string ToString() const {
        switch (optionIndex) {
        case OPTION::Value:
            return GetValueName();
        case OPTION::UseGlobalVariable:
            return "(Global Variable)";
        case OPTION::UseLocalVariable:
            return "(Local Variable)";
        case OPTION::UseListVariable:
            return "(List Variable)";
        }
        return "unknown";
    }
    /// The constant's text form.
    virtual std::string GetValueName() const = 0;

    template <class V> void Fields(V& v) {
        v("optionIndex", optionIndex);
        if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            // As a String variable's holder: what a file leaves out stays none.
            static constexpr std::string_view NONE = "\xFF";
            std::string text = value ? *value : std::string(NONE);
            v("value", text);
            if (text == NONE)
                value.reset();
            else
                value = std::move(text);
        } else if constexpr (std::is_same_v<T, Texture2DRef> || std::is_same_v<T, SpriteRef>) {
            v("value", value.path);
        } else {
            v("value", value);
        }
        v("global", global);
        v("local", local);
        v("list", list);
    }
};

} // namespace Tavrin::Variables

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Variables::PropertyOption>();
