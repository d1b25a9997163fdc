#pragma once

#include "engine/anim/AnimatorParameter.h"
#include "engine/core/Component.h"
#include "engine/core/RunEvents.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

/// Named parameters that drive a character's animation: bools, floats, ints and triggers. Scene files declare them
/// with their starting values in `parameters`; the values are taken from there on first use.
///
/// For now a set of an unknown name creates the parameter with the setter's kind. The full animator (a controller
/// with states and transitions) comes with the character work and will declare its parameters; until then sets
/// create them. A get of an unknown name gives false or 0. A set of a parameter of another kind is refused with a
/// warning naming the object. Each set that changes a value is raised through the World's RunEvents.
class Animator final : public Behavior {
public:
    /// Declared parameters with their starting values. Read on first use of the values; later edits are not seen.
    std::vector<AnimatorParameter> parameters;

    template <class V> void Fields(V& v) { v("parameters", parameters); }

    void SetBool(std::string_view name, bool value);
    /// A bool's value, or whether a trigger is set; false for other kinds and unknown names.
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    /// 0 for other kinds and unknown names.
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, std::int32_t value);
    /// 0 for other kinds and unknown names.
    std::int32_t GetInteger(std::string_view name) const;
    /// Sets a trigger; it stays set until ResetTrigger (or a transition, once there are states) consumes it.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    /// Whether a parameter of that name exists (declared or created by a set).
    bool HasParameter(std::string_view name) const;
    /// The kind of a parameter; false for an unknown name.
    bool ParameterKind(std::string_view name, AnimatorParameterKind& kind) const;

private:
    struct Value {
        AnimatorParameterKind kind;
        bool b = false;
        float f = 0.0f;
        std::int32_t i = 0;
    };

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>{}(name); }
    };

    /// Builds the values from `parameters` the first time they are needed.
    void EnsureValues() const;
    Value* Find(std::string_view name) const;
    /// Appends a parameter that is not there yet.
    Value& Add(std::string_view name, AnimatorParameterKind kind) const;
    /// The parameter to write as `kind`: found, or made when unknown; null (with a warning) for another kind.
    Value* Writable(std::string_view name, AnimatorParameterKind kind);
    /// Raises RunEvents::animatorParameterChanged; setters call it only when the value differs.
    void Changed(std::string_view name, AnimatorValue value);

    // Mutable: built lazily on the first read, which may come through a const reader. The values live in the
    // map's nodes, which never move; `order_` keeps declaration order (then the order sets made them) for
    // whatever walks them.
    mutable std::unordered_map<std::string, Value, NameHash, std::equal_to<>> values_;
    mutable std::vector<const std::pair<const std::string, Value>*> order_;
    mutable bool valuesReady_ = false;
};

} // namespace eng
