#pragma once

#include "engine/core/Component.h"
#include "engine/graphics/Overridable.h"

#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

namespace eng {

class ScreenEffectRenderer;

/// The settings of one screen effect type, as a profile holds them (ScreenEffectProfile::settings): every field is
/// an Overridable. Enabled settings in an active profile switch their effect on for the cameras whose
/// ScreenEffectStack lists its type. Derive through ScreenEffectSettingsOf and register the type with the
/// TypeRegistry under its effect name.
class ScreenEffectSettings : public Behavior {
public:
    /// A new renderer for this effect type.
    virtual std::unique_ptr<ScreenEffectRenderer> CreateRenderer() const = 0;
    /// Every parameter, in field order.
    virtual std::vector<OverridableBase*> Parameters() = 0;

    /// Takes every value of `other` (same type), whatever its override flags.
    void AssignValues(ScreenEffectSettings& other);
    /// Takes the values that `other` (same type) overrides.
    void OverrideWith(ScreenEffectSettings& other);
};

namespace detail {
/// A field visitor that keeps the Overridable fields.
struct CollectOverridables {
    std::vector<OverridableBase*> out;
    template <class T> void operator()(std::string_view, T& field) {
        if constexpr (std::is_base_of_v<OverridableBase, T>) out.push_back(&field);
    }
};
} // namespace detail

/// Lists the parameters of D from its Fields.
template <class D> class ScreenEffectSettingsOf : public ScreenEffectSettings {
public:
    std::vector<OverridableBase*> Parameters() override {
        detail::CollectOverridables collect;
        static_cast<D*>(this)->Fields(collect);
        return std::move(collect.out);
    }
};

} // namespace eng
