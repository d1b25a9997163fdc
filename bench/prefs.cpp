// The preference store's set + get pair on a file and in memory, beside raw SQLite doing the same with the
// durability the store chose (WAL, synchronous=NORMAL) and with an fsync per commit (synchronous=FULL); then a
// get alone from the store's cache beside a prepared SELECT. Ratios are printed after the table.
#include "bench/support/AllocCounter.h"
#include "engine/prefs/PreferenceStore.h"

#include "bench/support/RatioReporter.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each benchmark takes 16 keys in turn against a store of its own, files living in a folder that
// goes away with it. SetGetPairs drives the engine's store and RawPairs drives SQLite through
// RawStore, both writing the iteration number, so the two sides see the same keys and values.
// Every store is filled before its timed loop, which therefore overwrites values and adds no keys.
// main divides the times pairwise, naming benchmarks by strings that must match the function
// names.
const std::array<std::string, 16> KEYS = [] {
    std::array<std::string, 16> keys;
    for (std::size_t i = 0; i < keys.size(); ++i)
        keys[i] = "settings.volume." + std::to_string(i);
    return keys;
}();

// The files live on the disk of the temporary folder: on a RAM-backed one the fsync peer would cost nothing.
class BenchDir {
public:
    BenchDir() {
        // mkdtemp writes the unique name over the six X's in place and creates the folder, so it
        // needs a writable buffer, and path_ can only be taken afterwards.
        std::string pattern = (fs::temp_directory_path() / "prefs-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    // Takes SQLite's WAL side files along with the database. The benchmarks declare the folder
    // before the store, so that it outlives the store.
    ~BenchDir() { fs::remove_all(path_); }
    fs::path File() const { return path_ / "prefs.db"; }

private:
    fs::path path_;
};

// Call it after the loop with a count taken just before it: 3,000 allocations in 1,000 iterations
// show as 3.
void CountAllocs(benchmark::State& state, std::uint64_t before) {
    state.counters["allocs/op"] =
        benchmark::Counter(static_cast<double>(bench::AllocCount() - before), benchmark::Counter::kAvgIterations);
}

void SetGetPairs(benchmark::State& state, eng::PreferenceStore& store) {
    for (const std::string& key : KEYS)
        store.SetInt(key, 0);
    std::int32_t i = 0;
    // Read after the filling above, so that its allocations are not charged to the loop.
    std::uint64_t before = bench::AllocCount();
    for (auto _ : state) {
        // i = 17 takes key 1 and writes 17 where 1 stood: after the very first write of 0, a set
        // never repeats the value already stored.
        const std::string& key = KEYS[static_cast<std::size_t>(i) % KEYS.size()];
        store.SetInt(key, i);
        benchmark::DoNotOptimize(store.GetInt(key));
        ++i;
    }
    CountAllocs(state, before);
}

void BM_FileStorePair(benchmark::State& state) {
    BenchDir dir;
    eng::Log log;
    SetGetPairs(state, *eng::PreferenceStore::Open(dir.File(), log));
}
BENCHMARK(BM_FileStorePair);

void BM_MemoryStorePair(benchmark::State& state) {
    eng::Log log;
    SetGetPairs(state, *eng::PreferenceStore::InMemory(log));
}
BENCHMARK(BM_MemoryStorePair);

// Raw SQLite with prepared statements: what the store would cost without its cache and checks.
class RawStore {
public:
    RawStore(const fs::path& path, const char* synchronous) {
        sqlite3_open(path.string().c_str(), &db_);
        std::string setup = std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=") + synchronous +
                            "; CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
        if (sqlite3_exec(db_, setup.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", -1, &insert_, nullptr);
        sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?1", -1, &select_, nullptr);
        for (const std::string& key : KEYS)
            Set(key, 0);
    }
    ~RawStore() {
        // SQLite refuses to close a connection that still has prepared statements, so both go
        // first.
        sqlite3_finalize(insert_);
        sqlite3_finalize(select_);
        sqlite3_close(db_);
    }
    // No transaction is opened around the statement, so each call commits by itself and pays what
    // the synchronous level asks for.
    void Set(const std::string& key, int v) {
        // SQLITE_STATIC makes SQLite keep the pointer without a copy: the key has to stay alive
        // through the step, as those in KEYS do.
        sqlite3_bind_text(insert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(insert_, 2, v);
        if (sqlite3_step(insert_) != SQLITE_DONE) std::abort();
        // A stepped statement takes no new bindings until it is reset, so without this the next
        // Set would fail.
        sqlite3_reset(insert_);
    }
    // A key without a row gives 0. The value is read before the reset, which ends the read and
    // invalidates the column.
    int Get(const std::string& key) {
        sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        int v = sqlite3_step(select_) == SQLITE_ROW ? sqlite3_column_int(select_, 0) : 0;
        sqlite3_reset(select_);
        return v;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
};

void RawPairs(benchmark::State& state, const char* synchronous) {
    BenchDir dir;
    RawStore raw(dir.File(), synchronous);
    int i = 0;
    std::uint64_t before = bench::AllocCount();
    for (auto _ : state) {
        const std::string& key = KEYS[static_cast<std::size_t>(i) % KEYS.size()];
        raw.Set(key, i);
        benchmark::DoNotOptimize(raw.Get(key));
        ++i;
    }
    CountAllocs(state, before);
}

void BM_RawSqliteNormalPair(benchmark::State& state) {
    RawPairs(state, "NORMAL");
}
BENCHMARK(BM_RawSqliteNormalPair);

void BM_RawSqliteFsyncPair(benchmark::State& state) {
    RawPairs(state, "FULL");
}
BENCHMARK(BM_RawSqliteFsyncPair);

void BM_FileStoreGet(benchmark::State& state) {
    BenchDir dir;
    eng::Log log;
    auto store = eng::PreferenceStore::Open(dir.File(), log);
    for (const std::string& key : KEYS)
        store->SetInt(key, 1);
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(store->GetInt(KEYS[i++ % KEYS.size()]));
}
BENCHMARK(BM_FileStoreGet);

void BM_RawSqliteGet(benchmark::State& state) {
    BenchDir dir;
    RawStore raw(dir.File(), "NORMAL");
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(raw.Get(KEYS[i++ % KEYS.size()]));
}
BENCHMARK(BM_RawSqliteGet);

// Keeps each benchmark's time per iteration for the ratios printed after the usual table.

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter;
    if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
    std::printf("\nratios of time per set + get pair (or per get)\n");
    reporter.PrintRatio("file store / in-memory store", "BM_FileStorePair", "BM_MemoryStorePair");
    reporter.PrintRatio("file store / raw SQLite, synchronous=NORMAL", "BM_FileStorePair", "BM_RawSqliteNormalPair");
    // In this ratio and the next the store is the divisor, so a figure above 1 means the store is
    // the faster one.
    reporter.PrintRatio("raw SQLite with fsync (FULL) / file store", "BM_RawSqliteFsyncPair", "BM_FileStorePair");
    reporter.PrintRatio("prepared SELECT / cached get", "BM_RawSqliteGet", "BM_FileStoreGet");
}
