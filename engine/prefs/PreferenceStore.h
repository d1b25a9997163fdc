#pragma once

#include "engine/core/Event.h"
#include "engine/core/Log.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

/// The game's key-value preferences (float, integer and text entries), kept in an SQLite file and served from
/// memory. A key holds one entry of one type; setting it with another type replaces the entry. Every write is on
/// disk when the call returns, safe against the process being killed (not against power loss). Use from one
/// thread.
class PreferenceStore {
private:
    using Value = std::variant<float, std::int32_t, std::string>;

public:
    /// Writes recorded for Apply, which lands all of them or none. A later write to the same key wins.
    class Batch {
    public:
        /// Records a set of `key`, or its delete, in order.
        void SetFloat(std::string_view key, float v) { ops_.push_back({std::string(key), Value(v)}); }
        void SetInt(std::string_view key, std::int32_t v) { ops_.push_back({std::string(key), Value(v)}); }
        void SetString(std::string_view key, std::string_view v) {
            ops_.push_back({std::string(key), Value(std::string(v))});
        }
        void DeleteKey(std::string_view key) { ops_.push_back({std::string(key), std::nullopt}); }
        /// Number of writes recorded.
        std::size_t Size() const { return ops_.size(); }
        /// Forgets every recorded write.
        void Clear() { ops_.clear(); }

    private:
        friend class PreferenceStore;
        struct Op {
            std::string key;
            std::optional<Value> value; ///< Empty for a delete.
        };
        std::vector<Op> ops_;
    };

    /// Opens (creating it and its folder if needed) the store file `path` in WAL mode. A file that SQLite reads
    /// and finds damaged (corrupt, not a database, failing its integrity check), that is not a preference store
    /// or that is no regular file is moved aside to `<path>.corrupt-N` (first free N from 1) with an error in
    /// `log` naming both paths, and an empty store starts in its place. When the file cannot be used now (an I/O
    /// error, a full disk, a permission refused, a lock held by another program, no file can be made there), one
    /// error is logged, the file is left as it is and the store lives in memory only for this run. A file that
    /// can be read but not written is read, with one error, and the run's changes are kept in memory. Never null.
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& path, Log& log);
    /// A store kept in memory only, for tests and headless runs that must not touch the disk. Never null.
    static std::unique_ptr<PreferenceStore> InMemory(Log& log);

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// Writes one entry, replacing any entry of the key. A write that fails changes nothing and logs an error;
    /// the failures after it (a full disk fails them all) are not logged until a write lands again.
    void SetFloat(std::string_view key, float v);
    void SetInt(std::string_view key, std::int32_t v);
    void SetString(std::string_view key, std::string_view v);

    /// The entry's value; `def` when the key is absent or holds another type.
    float GetFloat(std::string_view key, float def = 0.0f) const;
    std::int32_t GetInt(std::string_view key, std::int32_t def = 0) const;
    std::string GetString(std::string_view key, std::string_view def = "") const;
    /// True when the key holds an entry of any type.
    bool HasKey(std::string_view key) const;

    /// Removes the entry, if any. A delete that fails changes nothing and is reported as a failed write.
    void DeleteKey(std::string_view key);
    /// Removes every entry. A delete that fails changes nothing and is reported as a failed write.
    void DeleteAll();

    /// Lands every write of `batch` in one transaction, or, when it fails, changes nothing and is reported as a
    /// failed write. True when it landed (an empty batch lands without a transaction).
    bool Apply(const Batch& batch);

    /// Transactions that reached the store since it was opened: one per landed set or delete, one per batch.
    std::uint64_t Commits() const;

    /// Raised with the key and the value's text form (FormatFloat for floats) after each successful set; deletes
    /// are not reported. Listeners may use the store, and add or remove listeners while they run.
    Event<std::string_view, std::string_view> written;

    /// True when nothing reaches the disk: made by InMemory, or Open could not use (or write) its file.
    bool IsInMemory() const;

private:
    struct Impl;
    explicit PreferenceStore(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl_;
};

} // namespace eng
