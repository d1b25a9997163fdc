#pragma once

#include <cstddef>
#include <map>
#include <utility>
#include <vector>

namespace Tavrin::Core {

/// A map with a serialisable form: the live map in `dictionary`, and the parallel `keys` and `values`
/// arrays that exist only while it is being read or written. Enumeration is in key order. An empty array
/// stands for "none".
template <class K, class V> class SerializableDictionaryBase {
public:
    using Map = std::map<K, V>;

    /// The live map.
    Map dictionary;
    /// Filled only while serialising.
    std::vector<K> keys;
    /// Filled only while serialising; may be shorter than `keys`.
    std::vector<V> values;

    std::size_t Count() const { return dictionary.size(); }
    /// Adds a pair; an existing key keeps its value.
    void Add(const K& key, V value) { dictionary.emplace(key, std::move(value)); }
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

    /// Before writing: the arrays get the map's pairs in enumeration order (none for an empty map).
    void OnBeforeSerialize() {
        keys.clear();
        values.clear();
        if (dictionary.empty()) return;
        keys.reserve(dictionary.size());
        values.reserve(dictionary.size());
        for (const auto& [key, value] : dictionary) {
            keys.push_back(key);
            values.push_back(value);
        }
    }

    /// After reading: when there are keys, the map is rebuilt pair by pair in array order (a later equal key
    /// wins; a key without a value gets a default-made one, i.e. none); then the arrays are dropped.
    void OnAfterDeserialize() {
        if (!keys.empty()) {
            dictionary.clear();
            for (std::size_t i = 0; i < keys.size(); ++i)
                dictionary[keys[i]] = i < values.size() ? values[i] : V{};
        }
        keys.clear();
        values.clear();
    }

    /// Every visit (reading a scene, cloning, writing) goes through the arrays and back, so whoever visits
    /// sees the map's pairs and whatever a reader writes becomes the map.
    template <class Visitor> void Fields(Visitor& v) {
        OnBeforeSerialize();
        v("keys", keys);
        v("values", values);
        OnAfterDeserialize();
    }
};

} // namespace Tavrin::Core
