/*
 * Covers the store's contract in three groups. The first runs each test against a file store and
 * an in-memory one: typed reads, deletes, batches and the `written` listeners. The second is about
 * files: exact values after a reopen, missing folders, and falling back to memory when the file
 * cannot be made or is locked. The last injects write failures through SQL triggers and requires
 * that cache, file, listeners and commit count all stay as they were. Log captures back the tests
 * by counting errors.
 */
#include "engine/prefs/PreferenceStore.h"

#include "tests/engine/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace eng {
namespace {

using test::ExecSql;
using test::TempDir;

// Makes every write touching the key 'poison' fail inside SQLite, as a full disk or a read-only file would.
void PoisonKey(const std::filesystem::path& path, std::string_view mode = "ABORT") {
    // `mode` is the SQLite conflict action the trigger raises with. The same statement goes into
    // all three triggers.
    std::string raise = fmt::format("SELECT RAISE({}, 'injected failure');", mode);
    // Covering insert, update and delete makes the failure independent of how the store writes an
    // entry. The triggers are part of the file's schema, so they also act on stores opened later,
    // until they are dropped. A delete trigger also makes SQLite delete row by row, so clearing
    // the whole table still meets the poisoned row.
    ExecSql(path,
            fmt::format("CREATE TRIGGER poison_insert BEFORE INSERT ON prefs WHEN NEW.key = 'poison' BEGIN {0} END;"
                        "CREATE TRIGGER poison_update BEFORE UPDATE ON prefs WHEN NEW.key = 'poison' BEGIN {0} END;"
                        "CREATE TRIGGER poison_delete BEFORE DELETE ON prefs WHEN OLD.key = 'poison' BEGIN {0} END;",
                        raise));
}

// Gives the bit pattern, because comparing with == would take -0.0f and 0.0f for the same value.
// Copying the bytes avoids reading a float through an integer pointer.
std::uint32_t Bits(float v) {
    std::uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// The same behaviour is asked of the file store and of the in-memory one.
class PreferenceStoreKinds : public testing::TestWithParam<bool> {
protected:
    // The parameter is true for the file store and false for the in-memory one.
    void SetUp() override {
        store = GetParam() ? PreferenceStore::Open(dir / "prefs.db", log) : PreferenceStore::InMemory(log);
    }
    // Holds each test of this suite to an error-free log, including harmless calls such as
    // deleting a key that was never set.
    void TearDown() override { EXPECT_EQ(capture.Count(LogLevel::Error), 0); }

    // Members are destroyed in reverse, so the store closes first, while the log, its capture and
    // the folder still exist.
    TempDir dir;
    Log log;
    LogCapture capture{log};
    std::unique_ptr<PreferenceStore> store;
};

INSTANTIATE_TEST_SUITE_P(Store, PreferenceStoreKinds, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& p) { return p.param ? "File" : "Memory"; });

TEST_P(PreferenceStoreKinds, EachTypeReadsBackOnlyAsItself) {
    ASSERT_EQ(store->IsInMemory(), !GetParam());
    store->SetFloat("f", 1.5f);
    store->SetInt("i", -7);
    store->SetString("s", "text");

    struct Case {
        const char* key;
        float f;
        std::int32_t i;
        std::string s;
        bool has;
    };
    // The defaults 9.5, 99 and "def" differ from the stored values, so a returned default cannot
    // pass for a stored one. Reading "f" as an int must give 99, not 1: nothing is converted
    // between types.
    const Case cases[] = {
        {"f", 1.5f, 99, "def", true},
        {"i", 9.5f, -7, "def", true},
        {"s", 9.5f, 99, "text", true},
        {"absent", 9.5f, 99, "def", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(store->GetFloat(c.key, 9.5f), c.f) << c.key;
        EXPECT_EQ(store->GetInt(c.key, 99), c.i) << c.key;
        EXPECT_EQ(store->GetString(c.key, "def"), c.s) << c.key;
        EXPECT_EQ(store->HasKey(c.key), c.has) << c.key;
    }
    EXPECT_EQ(store->GetFloat("absent"), 0.0f);
    EXPECT_EQ(store->GetInt("absent"), 0);
    EXPECT_EQ(store->GetString("absent"), "");
}

TEST_P(PreferenceStoreKinds, SettingAnotherTypeReplacesTheEntry) {
    store->SetFloat("k", 2.5f);
    store->SetInt("k", 3);
    // The key now holds an int, so reading it as a float gives the default and not 3.0.
    EXPECT_EQ(store->GetFloat("k", -1.0f), -1.0f);
    EXPECT_EQ(store->GetInt("k"), 3);
    store->SetString("k", "three");
    EXPECT_EQ(store->GetInt("k", -1), -1);
    EXPECT_EQ(store->GetString("k"), "three");
    store->SetFloat("k", 4.0f);
    EXPECT_EQ(store->GetString("k", "none"), "none");
    EXPECT_EQ(store->GetFloat("k"), 4.0f);
}

TEST_P(PreferenceStoreKinds, DeleteKeyAndDeleteAll) {
    store->SetInt("a", 1);
    store->SetFloat("b", 2.0f);
    store->SetString("c", "3");
    store->DeleteKey("a");
    store->DeleteKey("never-set");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a", 5), 5);
    EXPECT_TRUE(store->HasKey("b"));
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_FALSE(store->HasKey("c"));
    // The store must remain usable after being cleared, and a deleted key can be set again.
    store->SetInt("a", 6);
    EXPECT_EQ(store->GetInt("a"), 6);
}

TEST_P(PreferenceStoreKinds, BatchLandsInOrder) {
    store->SetInt("gone", 1);
    PreferenceStore::Batch batch;
    batch.SetInt("x", 1);
    batch.SetFloat("y", 0.25f);
    batch.SetString("x", "later wins");
    batch.DeleteKey("gone");
    batch.SetInt("z", 1);
    batch.DeleteKey("z");
    // Size counts operations and not keys: "x" is set twice and "z" is set and then deleted, which
    // makes six operations on four keys.
    EXPECT_EQ(batch.Size(), 6u);
    const std::uint64_t commits = store->Commits();
    EXPECT_TRUE(store->Apply(batch));
    EXPECT_EQ(store->Commits(), commits + 1) << "one transaction for the whole batch";
    EXPECT_EQ(store->GetString("x"), "later wins");
    EXPECT_EQ(store->GetFloat("y"), 0.25f);
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_FALSE(store->HasKey("z"));
    // An empty batch succeeds without opening a transaction, so the commit count does not move.
    EXPECT_TRUE(store->Apply(PreferenceStore::Batch()));
    EXPECT_EQ(store->Commits(), commits + 1);
    EXPECT_EQ(store->GetString("x"), "later wins");
}

TEST_P(PreferenceStoreKinds, ListenerSeesEachSetWithItsText) {
    std::vector<std::pair<std::string, std::string>> seen;
    const int id =
        store->written.Add([&](std::string_view key, std::string_view value) { seen.emplace_back(key, value); });
    store->SetFloat("f", 49.0f);
    // Floats are expected as short plain decimals: 49.0f as "49", 0.1f as "0.1" without its binary
    // rounding tail, and 1e-6f as "0.000001" without an exponent.
    store->SetFloat("g", 0.1f);
    store->SetFloat("h", -0.5f);
    store->SetInt("i", -12);
    store->SetString("s", "as is");
    // Deletes are not reported, neither alone nor inside a batch, so `expected` holds the seven
    // sets only, in the order they were made.
    store->DeleteKey("s");
    PreferenceStore::Batch batch;
    batch.SetInt("b1", 1);
    batch.DeleteKey("f");
    batch.SetFloat("b2", 1e-6f);
    store->Apply(batch);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"f", "49"}, {"g", "0.1"}, {"h", "-0.5"}, {"i", "-12"}, {"s", "as is"}, {"b1", "1"}, {"b2", "0.000001"}};
    EXPECT_EQ(seen, expected);

    store->written.Remove(id);
    store->SetInt("quiet", 1);
    EXPECT_EQ(seen.size(), expected.size());
}

TEST_P(PreferenceStoreKinds, ListenerMayUseTheStoreAndReplaceItself) {
    int calls = 0;
    int id = 0;
    // The lambda refers to `id` itself, which receives its value when Add returns. That is before
    // the first write, so the listener can use it to remove itself.
    id = store->written.Add([&](std::string_view key, std::string_view) {
        ++calls;
        // It sees the write it is told about, may write itself, and may drop itself while it runs.
        EXPECT_EQ(store->GetInt(key), 1);
        // Removing comes before the nested write. Otherwise that write could call the listener
        // again, and the value 2 would fail the check above.
        store->written.Remove(id);
        store->SetInt("from-listener", 2);
    });
    store->SetInt("k", 1);
    // Finds no listener any more, which is why `calls` stays at 1.
    store->SetInt("k2", 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(store->GetInt("from-listener"), 2);
}

TEST(PreferenceStore, ValuesSurviveReopenExactly) {
    TempDir dir;
    Log log;
    LogCapture capture(log);
    // One mebibyte of text, far more than a single database page holds.
    const std::string big(1 << 20, 'x');
    // The explicit length keeps the NUL and the "b" behind it; building from the literal alone
    // would stop after "a".
    const std::string withNul("a\0b", 3);
    const float floats[] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(), -0.0f,
                            std::numeric_limits<float>::infinity(), 0.1f};
    {
        auto store = PreferenceStore::Open(dir / "prefs.db", log);
        for (std::size_t i = 0; i < std::size(floats); ++i)
            store->SetFloat(fmt::format("float{}", i), floats[i]);
        // Kept out of the table because NaN is checked with isnan: its exact bits are not part of
        // what is asked.
        store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store->SetInt("min", std::numeric_limits<std::int32_t>::min());
        store->SetInt("max", std::numeric_limits<std::int32_t>::max());
        store->SetString("", "empty key");
        // A default string_view has a null data pointer, which SQLite's text binding takes for
        // NULL. HasKey below demands that the entry exists all the same.
        store->SetString("empty", std::string_view());
        store->SetString(withNul, withNul);
        // The key would end a quoted string and drop the table if it were pasted into the SQL
        // text. The value adds characters of two and three bytes in UTF-8.
        store->SetString("'; DROP TABLE prefs; --", "\xc3\xa9t\xc3\xa9 \xe2\x9c\x93");
        store->SetString("big", big);
        store->SetInt("overwritten", 1);
        store->SetFloat("overwritten", 2.0f);
        store->SetInt("deleted", 1);
        store->DeleteKey("deleted");
    }
    auto store = PreferenceStore::Open(dir / "prefs.db", log);
    for (std::size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(Bits(store->GetFloat(fmt::format("float{}", i))), Bits(floats[i])) << i;
    EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
    EXPECT_EQ(store->GetInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store->GetInt("max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(store->GetString(""), "empty key");
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_EQ(store->GetString("empty", "def"), "");
    EXPECT_EQ(store->GetString(withNul), withNul);
    // The key with the embedded NUL must not have been cut to "a", so "a" is absent and gives the
    // default.
    EXPECT_EQ(store->GetString("a"), "");
    EXPECT_EQ(store->GetString("'; DROP TABLE prefs; --"), "\xc3\xa9t\xc3\xa9 \xe2\x9c\x93");
    EXPECT_EQ(store->GetString("big"), big);
    EXPECT_EQ(store->GetFloat("overwritten"), 2.0f);
    // The float replaced the earlier int, and the file kept that type as well as the value.
    EXPECT_EQ(store->GetInt("overwritten", -1), -1);
    EXPECT_FALSE(store->HasKey("deleted"));
    EXPECT_EQ(capture.Count(LogLevel::Error) + capture.Count(LogLevel::Warning), 0);
}

TEST(PreferenceStore, CreatesMissingFolders) {
    TempDir dir;
    Log log;
    LogCapture capture(log);
    std::filesystem::path path = dir / "a/b/prefs.db";
    // The temporary store is destroyed at the end of the statement, so the file is closed before
    // the next line opens it.
    PreferenceStore::Open(path, log)->SetInt("k", 1);
    EXPECT_EQ(PreferenceStore::Open(path, log)->GetInt("k"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

TEST(PreferenceStore, FallsBackToMemoryWhenNoFileCanBeMade) {
    TempDir dir;
    // A plain file stands where a folder is needed, so neither folder nor database can be created.
    // This works even for root, whom permissions would not stop.
    test::WriteBytes(dir / "file", "not a folder");
    Log log;
    LogCapture capture(log);
    auto store = PreferenceStore::Open(dir / "file/prefs.db", log);
    EXPECT_TRUE(store->IsInMemory());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, (dir / "file/prefs.db").string()));
    EXPECT_EQ(test::ReadBytes(dir / "file"), "not a folder");
    store->SetInt("k", 1);
    EXPECT_EQ(store->GetInt("k"), 1);
}

// A healthy file held by another program is left alone: it is not damaged, only busy.
TEST(PreferenceStore, LockedFileIsNotMovedAside) {
    TempDir dir;
    std::filesystem::path path = dir / "prefs.db";
    Log log;
    LogCapture capture(log);
    PreferenceStore::Open(path, log)->SetInt("k", 1);
    std::string before = test::ReadBytes(path);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.string().c_str(), &other), SQLITE_OK);
    // The second connection holds an exclusive lock while the store tries to open the file. It is
    // released before the checks, so that the file can then be read and reopened.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    auto store = PreferenceStore::Open(path, log);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(store->IsInMemory());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, path.string()));
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.db.corrupt-1"));
    // Being refused must not change a byte of the file, and once the lock is gone the old value is
    // readable again.
    EXPECT_EQ(test::ReadBytes(path), before);
    EXPECT_EQ(PreferenceStore::Open(path, log)->GetInt("k"), 1);
}

// Failed writes leave the cache as the file is: checked in the running store and after a reopen.
class PreferenceStoreWriteFailure : public testing::Test {
protected:
    // The values go in first, since the triggers would refuse the insert of 'poison'. PoisonKey
    // then changes the schema over a second connection while the store stays open.
    void SetUp() override {
        store = PreferenceStore::Open(path, log);
        store->SetFloat("poison", 1.5f);
        store->SetInt("kept", 7);
        PoisonKey(path);
    }

    // Takes the store as an argument so that the same checks serve the running store, which
    // answers from its cache, and a reopened one, which has to read the file.
    void ExpectUnchanged(PreferenceStore& s) {
        EXPECT_EQ(s.GetFloat("poison"), 1.5f);
        EXPECT_EQ(s.GetInt("kept"), 7);
        EXPECT_FALSE(s.HasKey("new"));
    }

    TempDir dir;
    std::filesystem::path path = dir / "prefs.db";
    Log log;
    LogCapture capture{log};
    std::unique_ptr<PreferenceStore> store;
};

TEST_F(PreferenceStoreWriteFailure, EachWriteKindLeavesStoreUnchanged) {
    struct Case {
        const char* name;
        std::function<void(PreferenceStore&)> write;
    };
    const Case cases[] = {
        {"SetInt", [](PreferenceStore& s) { s.SetInt("poison", 2); }},
        {"SetFloat", [](PreferenceStore& s) { s.SetFloat("poison", 2.0f); }},
        {"SetString", [](PreferenceStore& s) { s.SetString("poison", "2"); }},
        {"DeleteKey", [](PreferenceStore& s) { s.DeleteKey("poison"); }},
        {"DeleteAll", [](PreferenceStore& s) { s.DeleteAll(); }},
    };
    int notified = 0;
    store->written.Add([&](std::string_view, std::string_view) { ++notified; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A write that lands re-arms the report of failures, which names only the first of a run.
        store->SetInt("other", 1);
        capture.Clear();
        // Counted after the write to "other", which lands and notifies, so that only the failing
        // write is measured.
        const int notifiedBefore = notified;
        c.write(*store);
        EXPECT_EQ(notified, notifiedBefore);
        EXPECT_EQ(capture.Count(LogLevel::Error), 1);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, path.string()));
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "injected failure"));
        ExpectUnchanged(*store);
    }
    // Closed and reopened to show that the file, like the cache, kept its values through all five
    // failures.
    store.reset();
    ExpectUnchanged(*PreferenceStore::Open(path, log));
}

TEST_F(PreferenceStoreWriteFailure, BatchFailingHalfwayLeavesNothing) {
    // The actions leave SQLite in different states. ABORT undoes the failing statement and FAIL
    // does not undo what it already changed, but both leave the transaction open. ROLLBACK ends
    // the transaction itself, so a rollback issued afterwards finds none. The store must come out
    // the same each time.
    for (const char* mode : {"ABORT", "FAIL", "ROLLBACK"}) {
        SCOPED_TRACE(mode);
        // The store is closed before the schema changes. The old triggers have to go first,
        // because PoisonKey creates new ones under the same names.
        store.reset();
        ExecSql(path, "DROP TRIGGER poison_insert; DROP TRIGGER poison_update; DROP TRIGGER poison_delete;");
        PoisonKey(path, mode);
        store = PreferenceStore::Open(path, log);
        int notified = 0;
        store->written.Add([&](std::string_view, std::string_view) { ++notified; });
        capture.Clear();

        // Three operations succeed before the poisoned one fails, and one follows it. The insert
        // of "new" and both changes to "kept" must be undone, and "after" must not appear either.
        PreferenceStore::Batch batch;
        batch.SetInt("new", 1);
        batch.SetInt("kept", 8);
        batch.DeleteKey("kept");
        batch.SetString("poison", "fails here");
        batch.SetInt("after", 1);
        const std::uint64_t commits = store->Commits();
        EXPECT_FALSE(store->Apply(batch));
        // A batch that was rolled back does not count as a commit.
        EXPECT_EQ(store->Commits(), commits);
        EXPECT_EQ(capture.Count(LogLevel::Error), 1);
        EXPECT_FALSE(store->HasKey("after"));
        ExpectUnchanged(*store);
        EXPECT_EQ(notified, 0);

        // No transaction was left open: the next write lands on its own and survives a reopen.
        store->SetInt("next", 1);
        store.reset();
        auto reopened = PreferenceStore::Open(path, log);
        ExpectUnchanged(*reopened);
        EXPECT_EQ(reopened->GetInt("next"), 1);
        // The count is still the single error of the failed batch: neither the later write nor the
        // reopening added one.
        EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    }
}

} // namespace
} // namespace eng
