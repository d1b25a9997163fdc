#pragma once

#include "framework/core/IDataProvider.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace eng {
class PreferenceStore;
} // namespace eng

namespace Tavrin::Core {

/// The storage provider over the run's preference store (the World's eng::PreferenceStore service), the same store
/// in which the game keeps its progress keys: texts, floats and integers as the store's own entries. A batch lands
/// as one transaction of the store. Without a store, reads give their defaults and writes log an error and change
/// nothing.
class DataProviderDefault final : public IDataProvider {
public:
    /// The provider type's name in provider files.
    static constexpr std::string_view TYPE_NAME = "DataProviderDefault";

    std::string GetString(std::string_view key, std::string_view defaultValue = "") override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteAll() override;
    void DeleteKey(std::string_view key) override;
    bool HasKey(std::string_view key) override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) override;
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) override;
    void SetFloat(std::string_view key, float value) override;
    void SetInt(std::string_view key, std::int32_t value) override;
    /// One transaction of the store: every write lands, or none (the store logs why).
    bool Commit(const Batch& batch) override;

private:
    /// The current World's store; null, with an error logged when `forWriting`, when there is none.
    static eng::PreferenceStore* Store(bool forWriting);
};

} // namespace Tavrin::Core
