#include "engine/prefs/PreferenceStore.h"

#include "engine/core/NumberText.h"
#include "engine/prefs/Quarantine.h"
#include "engine/prefs/Sqlite.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <system_error>
#include <unordered_map>

namespace eng {

namespace {

constexpr std::string_view KIND_FLOAT = "float";
constexpr std::string_view KIND_INT = "int";
constexpr std::string_view KIND_TEXT = "text";

// The value column has no declared type, so SQLite keeps each value in the class it was bound with.
constexpr const char* CREATE_TABLE_SQL =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value) WITHOUT ROWID";
constexpr std::string_view UPSERT_SQL = "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                                        "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr std::string_view DELETE_SQL = "DELETE FROM prefs WHERE key = ?1";
constexpr std::string_view DELETE_ALL_SQL = "DELETE FROM prefs";
constexpr std::string_view SELECT_ALL_SQL = "SELECT key, kind, value FROM prefs";

// Another process holding the write lock (a second instance of the game) is waited for this long.
constexpr int BUSY_TIMEOUT_MS = 1000;

enum class Failure {
    None,
    Damaged,     // SQLite read the file and found it is not a sound preference store: move it aside
    Unavailable, // the file may be fine but cannot be used now: leave it alone
};

// Only SQLite's own verdict on the bytes it read condemns a file. Everything else (a full disk, an I/O error, a
// permission, a lock, memory) says nothing about the file's health, and moving a healthy store aside would lose
// it: the next run would silently start empty.
Failure Classify(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? Failure::Damaged : Failure::Unavailable;
}

// With URI names enabled in the library, a relative path starting with "file:" would be read as a URI.
std::string SqliteFileName(const std::filesystem::path& path) {
    std::string name = path.string();
    if (name.rfind("file:", 0) == 0) name.insert(0, "./");
    return name;
}

// Damage SQLite would not report, or would act on before any check: anything but a file in the store's place,
// and an empty file beside a -wal (SQLite deletes that log on opening, as if it belonged to an older file).
std::string UnusableFile(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) return {};
    if (!std::filesystem::is_regular_file(status)) return "it is not a regular file";
    std::filesystem::path wal = path;
    wal += "-wal";
    if (std::filesystem::file_size(path, ec) == 0 && !ec && std::filesystem::exists(wal, ec) &&
        std::filesystem::file_size(wal, ec) > 0 && !ec)
        return "it is empty but has a write-ahead log beside it";
    return {};
}

struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

} // namespace

struct PreferenceStore::Impl {
    struct Attempt {
        std::unique_ptr<Impl> impl;
        Failure failure = Failure::None;
        std::string reason;
    };

    Impl(Log& l, std::string name, bool memory) : log(l), label(std::move(name)), inMemory(memory) {}

    Log& log;
    std::string label; // the file's path, as named in messages
    bool inMemory;
    sqlite::Connection db;
    sqlite::Statement upsert, remove, removeAll, begin, commit, rollback;
    // Mirrors the table exactly: updated only after SQLite reports success.
    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> cache;
    // The owning store's event; null while no store owns this state.
    const Event<std::string_view, std::string_view>* written = nullptr;
    // Set by a failed write and cleared by one that lands: a full disk fails every write until space is freed,
    // and one error for the whole run of failures says it; one per shot would drown the log.
    bool failing = false;
    std::uint64_t commits = 0;

    static Attempt Connect(Log& log, const std::filesystem::path& path, bool inMemory);
    static std::unique_ptr<Impl> Fallback(Log& log, const std::string& label);
    /// An in-memory store holding the entries of `source`.
    static std::unique_ptr<Impl> MemoryCopy(Log& log, const Impl& source);
    static std::string TextOf(const Value& value);

    Attempt Fail(int rc, std::string_view what) {
        return {nullptr, Classify(rc), fmt::format("{}: {}", what, db.ErrorMessage())};
    }
    Failure Check(std::string& reason);
    Failure Setup(std::string& reason);
    int Load();

    bool Run(sqlite::Statement& s, std::string& error);
    bool Put(std::string_view key, const Value* value, std::string& error);
    void RollbackIfOpen();
    void Store(std::string_view key, Value value);
    void Notify(std::string_view key, std::string_view text) const;
    bool Heard() const { return written && written->Count() > 0; }
    template <class... A> void WriteFailed(fmt::format_string<A...> f, A&&... a) {
        if (failing) return;
        failing = true;
        log.Error("{}; further failed writes are not reported until one succeeds",
                  fmt::format(f, std::forward<A>(a)...));
    }
};

PreferenceStore::Impl::Attempt PreferenceStore::Impl::Connect(Log& log, const std::filesystem::path& path,
                                                              bool inMemory) {
    if (!inMemory) {
        std::string reason = UnusableFile(path);
        if (!reason.empty()) return {nullptr, Failure::Damaged, reason};
    }
    auto impl = std::make_unique<Impl>(log, inMemory ? std::string(":memory:") : path.string(), inMemory);
    sqlite3* raw = nullptr;
    std::string name = inMemory ? std::string(":memory:") : SqliteFileName(path);
    int rc = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    impl->db = sqlite::Connection(raw);
    if (rc != SQLITE_OK) return impl->Fail(rc, "cannot open");
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, BUSY_TIMEOUT_MS);
    // Closing the last connection would checkpoint the -wal into the file and delete it; until the file has
    // passed its checks, both must stay exactly as found so that they can be moved aside together.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    Attempt attempt;
    attempt.failure = impl->Check(attempt.reason);
    if (attempt.failure == Failure::None) attempt.failure = impl->Setup(attempt.reason);
    if (attempt.failure != Failure::None) return attempt;
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    attempt.impl = std::move(impl);
    return attempt;
}

// Everything here only reads, so a damaged file is seen before anything is written to it.
Failure PreferenceStore::Impl::Check(std::string& reason) {
    sqlite::Statement check;
    int rc = check.Prepare(db.Get(), "PRAGMA quick_check");
    std::string problem;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = check.Step();
        if (rc == SQLITE_ROW && check.ColumnText(0) != "ok" && problem.empty()) problem = check.ColumnText(0);
    }
    if (rc != SQLITE_DONE) {
        reason = fmt::format("integrity check failed: {}", db.ErrorMessage());
        return Classify(rc);
    }
    if (!problem.empty()) {
        reason = fmt::format("integrity check failed: {}", problem);
        return Failure::Damaged;
    }

    sqlite::Statement objects;
    rc = objects.Prepare(db.Get(), "SELECT type, name FROM sqlite_master");
    int objectCount = 0;
    bool hasTable = false;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = objects.Step();
        if (rc != SQLITE_ROW) continue;
        ++objectCount;
        if (objects.ColumnText(0) == "table" && objects.ColumnText(1) == "prefs") hasTable = true;
    }
    if (rc != SQLITE_DONE) {
        reason = fmt::format("cannot read the schema: {}", db.ErrorMessage());
        return Classify(rc);
    }
    if (!hasTable) {
        if (objectCount == 0) return Failure::None;
        reason = "it holds no preference table";
        return Failure::Damaged;
    }

    sqlite::Statement columns;
    rc = columns.Prepare(db.Get(), "PRAGMA table_info(prefs)");
    std::vector<std::string> names;
    bool keyIsPrimary = false;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = columns.Step();
        if (rc != SQLITE_ROW) continue;
        names.emplace_back(columns.ColumnText(1));
        if (names.back() == "key" && columns.ColumnInt(5) == 1) keyIsPrimary = true;
    }
    if (rc != SQLITE_DONE) {
        reason = fmt::format("cannot read the schema: {}", db.ErrorMessage());
        return Classify(rc);
    }
    if (names != std::vector<std::string>{"key", "kind", "value"} || !keyIsPrimary) {
        reason = "its preference table has an unexpected layout";
        return Failure::Damaged;
    }
    return Failure::None;
}

Failure PreferenceStore::Impl::Setup(std::string& reason) {
    auto fail = [&](int rc, std::string_view what) {
        reason = fmt::format("{}: {}", what, db.ErrorMessage());
        return Classify(rc);
    };
    int rc = SQLITE_OK;
    if (!inMemory) {
        sqlite::Statement mode;
        rc = mode.Prepare(db.Get(), "PRAGMA journal_mode=WAL");
        if (rc == SQLITE_OK) rc = mode.Step();
        if (rc != SQLITE_ROW) return fail(rc, "cannot switch to WAL");
        // A file system without shared memory refuses WAL; the rollback journal is just as safe against a
        // killed process, only slower.
        if (mode.ColumnText(0) != "wal")
            log.Warning("preferences: '{}' runs in journal mode '{}' instead of WAL", label, mode.ColumnText(0));
    }
    // WAL frames reach the OS before each commit returns, which survives the process being killed; only a
    // power loss could drop the last commits, and preferences are not worth an fsync per write.
    if ((rc = db.Exec("PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(rc, "cannot set synchronous");
    if ((rc = db.Exec(CREATE_TABLE_SQL)) != SQLITE_OK) return fail(rc, "cannot create the preference table");

    struct Prepared {
        sqlite::Statement& statement;
        std::string_view sql;
    };
    for (Prepared p :
         {Prepared{upsert, UPSERT_SQL}, Prepared{remove, DELETE_SQL}, Prepared{removeAll, DELETE_ALL_SQL},
          Prepared{begin, "BEGIN IMMEDIATE"}, Prepared{commit, "COMMIT"}, Prepared{rollback, "ROLLBACK"}}) {
        if ((rc = p.statement.Prepare(db.Get(), p.sql)) != SQLITE_OK) return fail(rc, "cannot prepare statements");
    }
    if ((rc = Load()) != SQLITE_DONE) return fail(rc, "cannot read the entries");
    return Failure::None;
}

int PreferenceStore::Impl::Load() {
    sqlite::Statement all;
    int rc = all.Prepare(db.Get(), SELECT_ALL_SQL);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = all.Step();
        if (rc != SQLITE_ROW) continue;
        std::string key(all.ColumnText(0));
        std::string_view kind = all.ColumnText(1);
        int type = all.ColumnType(2);
        std::optional<Value> value;
        if (kind == KIND_FLOAT && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            double d = all.ColumnDouble(2);
            // Out of float range would be undefined to convert; only a foreign writer could have put it there.
            if (!(d > FLT_MAX || d < -FLT_MAX) || std::isinf(d)) value = static_cast<float>(d);
        } else if (kind == KIND_FLOAT && type == SQLITE_NULL) {
            // SQLite stores a bound NaN as NULL.
            value = std::numeric_limits<float>::quiet_NaN();
        } else if (kind == KIND_INT && type == SQLITE_INTEGER) {
            std::int64_t i = all.ColumnInt(2);
            if (i >= std::numeric_limits<std::int32_t>::min() && i <= std::numeric_limits<std::int32_t>::max())
                value = static_cast<std::int32_t>(i);
        } else if (kind == KIND_TEXT && type == SQLITE_TEXT) {
            value = std::string(all.ColumnText(2));
        }
        if (value)
            cache.insert_or_assign(std::move(key), std::move(*value));
        else
            log.Warning("preferences: '{}': entry '{}' has an unreadable value and is ignored", label, key);
    }
    return rc;
}

std::unique_ptr<PreferenceStore::Impl> PreferenceStore::Impl::Fallback(Log& log, const std::string& label) {
    Attempt memory = Connect(log, {}, true);
    if (memory.impl) {
        memory.impl->label = label;
        return std::move(memory.impl);
    }
    // Without even an in-memory database every write fails with a logged error and reads give defaults.
    log.Error("preferences: cannot create an in-memory store ({})", memory.reason);
    return std::make_unique<Impl>(log, label, true);
}

std::unique_ptr<PreferenceStore::Impl> PreferenceStore::Impl::MemoryCopy(Log& log, const Impl& source) {
    std::unique_ptr<Impl> memory = Fallback(log, source.label);
    std::string error;
    bool ok = memory->Run(memory->begin, error);
    for (auto it = source.cache.begin(); ok && it != source.cache.end(); ++it)
        ok = memory->Put(it->first, &it->second, error);
    if (ok) ok = memory->Run(memory->commit, error);
    if (!ok) {
        memory->RollbackIfOpen();
        log.Error("preferences: cannot copy the entries of '{}' into memory: {}", source.label, error);
        return memory;
    }
    memory->cache = source.cache;
    return memory;
}

std::string PreferenceStore::Impl::TextOf(const Value& value) {
    if (const float* f = std::get_if<float>(&value)) return FormatFloat(*f);
    if (const std::int32_t* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
    return std::get<std::string>(value);
}

bool PreferenceStore::Impl::Run(sqlite::Statement& s, std::string& error) {
    if (!db.Get()) {
        error = "the store has no database";
        return false;
    }
    int rc = s.Step();
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) error = db.ErrorMessage();
    s.Reset();
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

bool PreferenceStore::Impl::Put(std::string_view key, const Value* value, std::string& error) {
    if (!db.Get()) {
        error = "the store has no database";
        return false;
    }
    sqlite::Statement& s = value ? upsert : remove;
    s.BindText(1, key);
    if (value) {
        if (const float* f = std::get_if<float>(value)) {
            s.BindText(2, KIND_FLOAT);
            s.BindDouble(3, *f);
        } else if (const std::int32_t* i = std::get_if<std::int32_t>(value)) {
            s.BindText(2, KIND_INT);
            s.BindInt(3, *i);
        } else {
            s.BindText(2, KIND_TEXT);
            s.BindText(3, std::get<std::string>(*value));
        }
    }
    return Run(s, error);
}

// A failed statement inside a transaction may leave the transaction open (or SQLite may already have rolled it
// back); either way nothing of it may reach the disk.
void PreferenceStore::Impl::RollbackIfOpen() {
    if (!db.Get() || sqlite3_get_autocommit(db.Get())) return;
    std::string error;
    if (!Run(rollback, error)) log.Error("preferences: cannot roll back a failed write to '{}': {}", label, error);
}

void PreferenceStore::Impl::Store(std::string_view key, Value value) {
    std::string error;
    if (!Put(key, &value, error)) {
        RollbackIfOpen();
        WriteFailed("preferences: cannot write '{}' to '{}': {}", key, label, error);
        return;
    }
    failing = false;
    ++commits;
    std::string text = Heard() ? TextOf(value) : std::string();
    auto it = cache.find(key);
    if (it == cache.end())
        cache.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
    Notify(key, text);
}

void PreferenceStore::Impl::Notify(std::string_view key, std::string_view text) const {
    if (Heard()) written->Invoke(key, text);
}

PreferenceStore::PreferenceStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
    impl_->written = &written;
}

PreferenceStore::~PreferenceStore() = default;

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& path, Log& log) {
    auto wrap = [](std::unique_ptr<Impl> impl) {
        return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(impl)));
    };
    const std::string label = path.string();
    std::error_code ec;
    // A folder that cannot be made shows up as a file that cannot be opened just below.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);

    Impl::Attempt first = Impl::Connect(log, path, false);
    // A file the user may read but not write (its mode, a read-only mount): its entries are served, and what
    // the run changes stays in memory, rather than every write failing.
    if (first.impl && sqlite3_db_readonly(first.impl->db.Get(), "main") == 1) {
        log.Error("preferences: '{}' is read-only; its entries are read, and changes are kept in memory for this run",
                  label);
        return wrap(Impl::MemoryCopy(log, *first.impl));
    }
    if (first.impl) return wrap(std::move(first.impl));

    bool present = std::filesystem::exists(std::filesystem::symlink_status(path, ec));
    if (first.failure == Failure::Unavailable || !present) {
        log.Error("preferences: cannot use '{}' ({}); preferences are kept in memory for this run", label,
                  first.reason);
        return wrap(Impl::Fallback(log, label));
    }

    QuarantineResult moved = Quarantine(path);
    if (!moved.error.empty()) {
        log.Error("preferences: '{}' is damaged ({}) and {}; preferences are kept in memory for this run", label,
                  first.reason, moved.error);
        return wrap(Impl::Fallback(log, label));
    }
    log.Error("preferences: '{}' is damaged ({}); moved it to '{}' and started an empty store", label, first.reason,
              moved.movedTo.string());

    Impl::Attempt fresh = Impl::Connect(log, path, false);
    if (fresh.impl) return wrap(std::move(fresh.impl));
    log.Error("preferences: cannot create a new store at '{}' ({}); preferences are kept in memory for this run", label,
              fresh.reason);
    return wrap(Impl::Fallback(log, label));
}

std::unique_ptr<PreferenceStore> PreferenceStore::InMemory(Log& log) {
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(Impl::Fallback(log, ":memory:")));
}

void PreferenceStore::SetFloat(std::string_view key, float v) {
    impl_->Store(key, Value(v));
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t v) {
    impl_->Store(key, Value(v));
}

void PreferenceStore::SetString(std::string_view key, std::string_view v) {
    impl_->Store(key, Value(std::string(v)));
}

float PreferenceStore::GetFloat(std::string_view key, float def) const {
    auto it = impl_->cache.find(key);
    const float* v = it == impl_->cache.end() ? nullptr : std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t def) const {
    auto it = impl_->cache.find(key);
    const std::int32_t* v = it == impl_->cache.end() ? nullptr : std::get_if<std::int32_t>(&it->second);
    return v ? *v : def;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view def) const {
    auto it = impl_->cache.find(key);
    const std::string* v = it == impl_->cache.end() ? nullptr : std::get_if<std::string>(&it->second);
    return v ? *v : std::string(def);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return impl_->cache.find(key) != impl_->cache.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    // Runs even for a key the cache lacks: an entry skipped as unreadable on load is still in the file.
    std::string error;
    if (!impl_->Put(key, nullptr, error)) {
        impl_->RollbackIfOpen();
        impl_->WriteFailed("preferences: cannot delete '{}' from '{}': {}", key, impl_->label, error);
        return;
    }
    impl_->failing = false;
    ++impl_->commits;
    auto it = impl_->cache.find(key);
    if (it != impl_->cache.end()) impl_->cache.erase(it);
}

void PreferenceStore::DeleteAll() {
    std::string error;
    if (!impl_->Run(impl_->removeAll, error)) {
        impl_->RollbackIfOpen();
        impl_->WriteFailed("preferences: cannot delete all entries of '{}': {}", impl_->label, error);
        return;
    }
    impl_->failing = false;
    ++impl_->commits;
    impl_->cache.clear();
}

bool PreferenceStore::Apply(const Batch& batch) {
    if (batch.ops_.empty()) return true;
    Impl& s = *impl_;
    std::string error;
    bool ok = s.Run(s.begin, error);
    for (std::size_t i = 0; ok && i < batch.ops_.size(); ++i) {
        const Batch::Op& op = batch.ops_[i];
        ok = s.Put(op.key, op.value ? &*op.value : nullptr, error);
    }
    if (ok) ok = s.Run(s.commit, error);
    if (!ok) {
        s.RollbackIfOpen();
        s.WriteFailed("preferences: cannot apply {} writes to '{}', none was applied: {}", batch.ops_.size(), s.label,
                      error);
        return false;
    }
    s.failing = false;
    ++s.commits;
    for (const Batch::Op& op : batch.ops_) {
        if (op.value)
            s.cache.insert_or_assign(op.key, *op.value);
        else
            s.cache.erase(op.key);
    }
    if (!s.Heard()) return true;
    for (const Batch::Op& op : batch.ops_)
        if (op.value) s.Notify(op.key, Impl::TextOf(*op.value));
    return true;
}

std::uint64_t PreferenceStore::Commits() const {
    return impl_->commits;
}

bool PreferenceStore::IsInMemory() const {
    return impl_->inMemory;
}

} // namespace eng
