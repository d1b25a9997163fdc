#pragma once

#include "engine/anim/AnimatorParameter.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {

/// Parameter values found by name and by hash (StringToHash of the name), in the order they were added. Values
/// never move once added, so a pointer to one stays good while the table lives. Finding allocates nothing.
class ParameterTable {
public:
    struct Value {
        std::string name;
        std::int32_t hash = 0;
        AnimatorParameterKind kind = AnimatorParameterKind::Float;
        bool b = false;
        float f = 0.0f;
        std::int32_t i = 0;
    };

    Value* Find(std::string_view name);
    const Value* Find(std::string_view name) const;
    /// The first value added under that hash, or null.
    Value* Find(std::int32_t hash);
    const Value* Find(std::int32_t hash) const;
    /// Adds a value of that name, which must not be there yet; defaults false, 0 and 0.
    Value& Add(std::string_view name, AnimatorParameterKind kind);
    /// Adds a value known only by its hash (a node's own setting of a parameter named by hash).
    Value& AddHashed(std::int32_t hash, AnimatorParameterKind kind);
    std::size_t Size() const { return values_.size(); }
    void Reserve(std::size_t n);

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>{}(name); }
    };

    std::deque<Value> values_;
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> byName_;
    std::unordered_map<std::int32_t, std::size_t> byHash_;
};

} // namespace eng
