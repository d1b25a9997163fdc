#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Tavrin::Core {

/// A map with a serialisable form: the live map in `dictionary`, and the parallel `keys` and `values`
/// arrays that exist only while it is being read or written (none otherwise). Enumeration is in key order.
template <class K, class V> class SerializableDictionaryBase {
public:
    using Map = std::map<K, V>;

    /// The live map.
    Map dictionary;
    /// Filled only while serialising; none otherwise.
    std::optional<std::vector<K>> keys;
    /// Filled only while serialising, none otherwise; may be shorter than `keys`.
    std::optional<std::vector<V>> values;

    std::size_t Count() const { return dictionary.size(); }
    /// Adds a pair; a key already present is refused with std::invalid_argument and keeps its value.
    void Add(const K& key, V value) {
        if (!dictionary.emplace(key, std::move(value)).second)
            throw std::invalid_argument("an element with the same key already exists in the dictionary");
    }
    bool ContainsKey(const K& key) const { return dictionary.find(key) != dictionary.end(); }
    bool Remove(const K& key) { return dictionary.erase(key) > 0; }
    /// The value of `key` into `out`; false (and `out` untouched) when absent.
    bool TryGetValue(const K& key, V& out) const {
        auto it = dictionary.find(key);
        if (it == dictionary.end()) return false;
        out = it->second;
        return true;
    }
    /// The value of `key`, added default-made when absent.
    V& operator[](const K& key) { return dictionary[key]; }
    void Clear() { dictionary.clear(); }
    std::vector<K> Keys() const {
        std::vector<K> out;
        out.reserve(dictionary.size());
        for (const auto& pair : dictionary)
            out.push_back(pair.first);
        return out;
    }
    std::vector<V> Values() const {
        std::vector<V> out;
        out.reserve(dictionary.size());
        for (const auto& pair : dictionary)
            out.push_back(pair.second);
        return out;
    }
    typename Map::iterator begin() { return dictionary.begin(); }
    typename Map::iterator end() { return dictionary.end(); }
    typename Map::const_iterator begin() const { return dictionary.begin(); }
    typename Map::const_iterator end() const { return dictionary.end(); }

    /// Before writing: none for an empty map; otherwise the arrays get the map's pairs in enumeration order.
    void OnBeforeSerialize() {
        keys.reset();
        values.reset();
        if (dictionary.empty()) return;
        keys.emplace();
        values.emplace();
        keys->reserve(dictionary.size());
        values->reserve(dictionary.size());
        for (const auto& [key, value] : dictionary) {
            keys->push_back(key);
            values->push_back(value);
        }
    }

    /// After reading: when both arrays exist, empty ones too, the map is cleared and refilled pair by pair in
    /// array order (a later equal key wins; a key without a value gets a default-made one, i.e. none); then
    /// both arrays are none again.
    void OnAfterDeserialize() {
        if (keys && values) {
            dictionary.clear();
            for (std::size_t i = 0; i < keys->size(); ++i)
                dictionary[(*keys)[i]] = i < values->size() ? (*values)[i] : V{};
        }
        keys.reset();
        values.reset();
    }

    /// Every visit (reading a scene, cloning, writing) goes through the arrays and back, so whoever visits
    /// sees the map's pairs and whatever a reader writes becomes the map: within a visit both arrays exist,
    /// holding the map's pairs unless the file gives its own (`"keys": []` empties the map).
    template <class Visitor> void Fields(Visitor& v) {
        OnBeforeSerialize();
        std::vector<K> visitedKeys = keys.value_or(std::vector<K>{});
        std::vector<V> visitedValues = values.value_or(std::vector<V>{});
        v("keys", visitedKeys);
        v("values", visitedValues);
        keys = std::move(visitedKeys);
        values = std::move(visitedValues);
        OnAfterDeserialize();
    }
};

} // namespace Tavrin::Core
