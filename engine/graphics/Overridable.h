#pragma once

#include "engine/math/Color.h"

#include <cstdint>

namespace eng {

/// A setting of a screen effect that a profile may or may not take charge of. Profiles are layered: the value of
/// the last active profile that overrides it wins, and with none the effect type's own default stays.
class OverridableBase {
public:
    virtual ~OverridableBase() = default;
    /// Whether this profile's value replaces what lies below it.
    bool overrideState = false;
    /// Takes `other`'s value (which must be of the same type), not its override flag.
    virtual void AssignValue(const OverridableBase& other) = 0;
};

/// One overridable setting: `{"overrideState": true, "value": 2}` in scene files.
template <class T> class Overridable final : public OverridableBase {
public:
    Overridable() = default;
    Overridable(T v) : value(v) {}

    T value{};

    /// A new value; the override flag stays as it was.
    Overridable& operator=(T v) {
        value = v;
        return *this;
    }
    /// A new value that this profile takes charge of.
    void Override(T v) {
        value = v;
        overrideState = true;
    }

    void AssignValue(const OverridableBase& other) override { value = static_cast<const Overridable&>(other).value; }
    operator T() const { return value; }

    template <class V> void Fields(V& v) {
        v("overrideState", overrideState);
        v("value", value);
    }
};

using OverridableFloat = Overridable<float>;
using OverridableInt = Overridable<std::int32_t>;
using OverridableBool = Overridable<bool>;
using OverridableColor = Overridable<Color>;

} // namespace eng
