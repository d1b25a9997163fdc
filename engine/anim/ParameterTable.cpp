/*
 * Keeps the values in one deque and two maps, by name and by hash, that hold indices into it, so
 * either key reaches the same value. Values are only appended, so a stored index stays right.
 */
#include "engine/anim/ParameterTable.h"

#include "engine/anim/AnimHash.h"

namespace eng {

ParameterTable::Value* ParameterTable::Find(std::string_view name) {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &values_[it->second];
}

const ParameterTable::Value* ParameterTable::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &values_[it->second];
}

ParameterTable::Value* ParameterTable::Find(std::int32_t hash) {
    auto it = byHash_.find(hash);
    return it == byHash_.end() ? nullptr : &values_[it->second];
}

const ParameterTable::Value* ParameterTable::Find(std::int32_t hash) const {
    auto it = byHash_.find(hash);
    return it == byHash_.end() ? nullptr : &values_[it->second];
}

ParameterTable::Value& ParameterTable::Add(std::string_view name, AnimatorParameterKind kind) {
    const std::size_t index = values_.size();
    Value& v = values_.emplace_back();
    v.name = std::string(name);
    v.hash = StringToHash(name);
    v.kind = kind;
    byName_.emplace(v.name, index);
    byHash_.emplace(v.hash, index); // a second name of the same hash stays reachable by name only
    return v;
}

// The name stays empty and byName_ gets no entry, so this value is found by hash only. If the hash
// is already present, emplace keeps the earlier entry.
ParameterTable::Value& ParameterTable::AddHashed(std::int32_t hash, AnimatorParameterKind kind) {
    const std::size_t index = values_.size();
    Value& v = values_.emplace_back();
    v.hash = hash;
    v.kind = kind;
    byHash_.emplace(hash, index);
    return v;
}

void ParameterTable::Reserve(std::size_t n) {
    // Only the maps are given room; a deque has no reserve, and appending to it does not move its
    // elements.
    byName_.reserve(n);
    byHash_.reserve(n);
}

} // namespace eng
