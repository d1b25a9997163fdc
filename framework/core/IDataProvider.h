#pragma once

#include "engine/core/Fields.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class ResourceLoader;
} // namespace eng

namespace Tavrin::Core {

/// Storage back end of the save records, as an asset: a key-value store of texts, floats and integers. Its files
/// are JSON resources naming their provider type: `{"type": "DataProviderDefault", "title": ..., "description":
/// ...}`.
class IDataProvider : public eng::Asset {
public:
    static constexpr std::string_view ASSET_TYPE = "IDataProvider";

    /// Writes gathered to land together (Commit): sets of texts and deletes, in order; a later write of a key wins.
    class Batch {
    public:
        void SetString(std::string_view key, std::string_view value) {
            ops_.push_back({std::string(key), std::string(value)});
        }
        void DeleteKey(std::string_view key) { ops_.push_back({std::string(key), std::nullopt}); }
        /// What the batch leaves under `key`: a text set, none for a delete; null when it does not touch the key.
        const std::optional<std::string>* Find(std::string_view key) const {
            for (auto it = ops_.rbegin(); it != ops_.rend(); ++it)
                if (it->key == key) return &it->value;
            return nullptr;
        }
        std::size_t Size() const { return ops_.size(); }

        struct Op {
            std::string key;
            std::optional<std::string> value; ///< none for a delete
        };
        const std::vector<Op>& Ops() const { return ops_; }

    private:
        std::vector<Op> ops_;
    };

    std::string title;
    std::string description;

    /// The text under `key`; `defaultValue` when there is none.
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = "") = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteAll() = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual bool HasKey(std::string_view key) = 0;
    /// The stored text read as a float; `defaultValue` when it does not read as one.
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f);
    /// The stored text read as a whole number; `defaultValue` when it does not read as one.
    virtual std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    /// Stores the number's text.
    virtual void SetFloat(std::string_view key, float value);
    virtual void SetInt(std::string_view key, std::int32_t value);
    /// Lands every write of `batch`; true when they all landed. This base writes them one at a time, so only a
    /// provider that overrides it lands them all or none.
    virtual bool Commit(const Batch& batch);

    /// How the provider's file is read.
    virtual void VisitFields(eng::FieldVisitor& v) { Fields(v); }
    template <class V> void Fields(V& v) {
        v("title", title);
        v("description", description);
    }

    /// Makes `resources` able to load provider files (asset type ASSET_TYPE); nothing when it already can. A file
    /// with errors is logged, naming the file and place, and loads as none.
    static void RegisterLoader(eng::ResourceLoader& resources);

protected:
    IDataProvider() = default;
};

} // namespace Tavrin::Core
