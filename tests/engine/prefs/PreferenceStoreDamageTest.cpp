/*
 * Checks what opening does with a file that is not a usable store: it is moved to the first free
 * ".corrupt-N" name along with its siblings, one error names both paths, and an empty working
 * store takes its place. SetUp builds a healthy store and keeps its bytes; the tests put a damaged
 * or foreign variant at the same path and hand it to ExpectQuarantined. Where a test repeats this
 * with the same expected number, the moved copy has to be removed between cases. An empty file
 * with nothing beside it is the exception and opens as a new store.
 */
#include "engine/prefs/PreferenceStore.h"

#include "tests/engine/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace eng {
namespace {

using test::ExecSql;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

namespace fs = std::filesystem;

// A closed store with enough entries to span several pages, so that damage can hit pages past the first.
class PreferenceStoreDamage : public testing::Test {
protected:
    // The 300 values of 60 characters take 18000 bytes, more than four pages of 4096. The size
    // check matters because one kind of damage below writes into the fourth page.
    void SetUp() override {
        auto store = PreferenceStore::Open(path, log);
        PreferenceStore::Batch batch;
        for (int i = 0; i < 300; ++i)
            batch.SetString(fmt::format("key{:03}", i), std::string(60, 'a' + i % 26));
        store->Apply(batch);
        // The store must be closed before its bytes are read, so that the main file holds
        // everything; the check for a left-over "-wal" confirms it.
        store.reset();
        healthy = ReadBytes(path);
        ASSERT_GT(healthy.size(), 4u * PageSize());
        ASSERT_FALSE(fs::exists(fs::path(path.string() + "-wal")));
    }

    // A SQLite file keeps its page size as two big-endian bytes at offset 16: 0x10 0x00 gives
    // 4096. The casts keep a byte above 0x7f from being sign-extended. Valid only after SetUp has
    // filled `healthy`.
    std::size_t PageSize() const {
        return (static_cast<unsigned char>(healthy[16]) << 8) | static_cast<unsigned char>(healthy[17]);
    }

    // Opens the damaged file and checks that it was moved aside whole and that a working empty store replaced it.
    void ExpectQuarantined(const std::string& damaged, const fs::path& movedTo) {
        LogCapture capture(log);
        auto store = PreferenceStore::Open(path, log);
        EXPECT_EQ(capture.Count(LogLevel::Error), 1);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, path.string()));
        EXPECT_TRUE(capture.Contains(LogLevel::Error, movedTo.string()));
        // Compared as a flag: a store's bytes make an unreadable failure message.
        std::string moved = ReadBytes(fs::is_directory(movedTo) ? movedTo / "inside" : movedTo);
        EXPECT_TRUE(moved == damaged) << "moved " << moved.size() << " bytes of " << damaged.size();
        EXPECT_FALSE(store->IsInMemory());
        // The replacement starts empty: no entry is carried over from the damaged file.
        EXPECT_FALSE(store->HasKey("key000"));
        store->SetInt("fresh", 1);
        // Closes the store so that the next Open has to find "fresh" in the file, and has to
        // accept that file without an error.
        store.reset();

        capture.Clear();
        EXPECT_EQ(PreferenceStore::Open(path, log)->GetInt("fresh"), 1);
        EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    }

    // Removes a quarantined copy with the siblings that were moved with it, so that the next case gets N = 1.
    static void RemoveQuarantined(const fs::path& movedTo) {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            fs::remove_all(movedTo.string() + suffix);
    }

    TempDir dir;
    fs::path path = dir / "prefs.db";
    Log log;
    std::string healthy;
};

TEST_F(PreferenceStoreDamage, DamagedFileIsMovedAsideAndReplaced) {
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
    };
    const std::size_t page = PageSize();
    const Case cases[] = {
        {"not a database", [](std::string& b) { b = std::string(5000, '#'); }},
        {"truncated inside the header", [](std::string& b) { b.resize(60); }},
        {"truncated to its first pages", [&](std::string& b) { b.resize(2 * page + 100); }},
        {"flipped magic", [](std::string& b) { b[3] = static_cast<char>(b[3] ^ 0x5a); }},
        {"flipped page size", [](std::string& b) { b[16] = static_cast<char>(0x03), b[17] = static_cast<char>(0x01); }},
        {"flipped b-tree page headers",
         [&](std::string& b) {
             // Starts at the second page, so the database header in the first stays valid. The
             // first byte of a b-tree page is its type: a table leaf's 0x0d becomes 0xf2, which is
             // no page type.
             for (std::size_t p = page; p < b.size(); p += page)
                 b[p] = static_cast<char>(b[p] ^ 0xff);
         }},
        {"flipped bytes inside a page",
         [&](std::string& b) {
             // Changes 32 bytes of the fourth page. On a leaf the page header is 8 bytes long, so
             // the type stays valid and the damage starts in the cell offsets behind it.
             for (std::size_t i = 3 * page + 8; i < 3 * page + 40; ++i)
                 b[i] = static_cast<char>(b[i] ^ 0x81);
         }},
        {"flipped schema text",
         [&](std::string& b) {
             std::size_t at = b.find("CREATE TABLE");
             // Inside a lambda this assertion leaves only the lambda. The comparison with
             // `healthy` after the call then ends the test, as the bytes are unchanged.
             ASSERT_NE(at, std::string::npos);
             // Turns the stored "CREATE TABLE" into "CRE!TE TABLE", which SQLite cannot parse as a
             // schema.
             b[at + 3] = '!';
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string damaged = healthy;
        c.damage(damaged);
        ASSERT_NE(damaged, healthy);
        fs::remove(path);
        WriteBytes(path, damaged);
        fs::path movedTo = path.string() + ".corrupt-1";
        ExpectQuarantined(damaged, movedTo);
        RemoveQuarantined(movedTo);
    }
}

TEST_F(PreferenceStoreDamage, ForeignDatabasesAreMovedAside) {
    // Both are sound SQLite files. The second even has a table called prefs, but its column is
    // `name` and not `key`, so a matching table name must not be enough.
    const char* foreign[] = {
        "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);",
        "CREATE TABLE prefs(name TEXT PRIMARY KEY, value); INSERT INTO prefs VALUES('a', 1);",
    };
    for (const char* sql : foreign) {
        SCOPED_TRACE(sql);
        fs::remove(path);
        ExecSql(path, sql);
        std::string bytes = ReadBytes(path);
        fs::path movedTo = path.string() + ".corrupt-1";
        ExpectQuarantined(bytes, movedTo);
        RemoveQuarantined(movedTo);
    }
}

// A directory is moved with its contents; ExpectQuarantined compares the file "inside" it instead
// of the path itself.
TEST_F(PreferenceStoreDamage, DirectoryInPlaceIsMovedAside) {
    fs::remove(path);
    fs::create_directory(path);
    WriteBytes(path / "inside", "keep me");
    ExpectQuarantined("keep me", path.string() + ".corrupt-1");
}

// Number 1 is taken by a file and number 2 only by a "-wal" sibling, which must count as taken
// too, or the move would overwrite it. The first case therefore lands on 3, and the second on 4
// because the copy at 3 is left in place.
TEST_F(PreferenceStoreDamage, TakesTheFirstFreeNumberAndMovesSiblings) {
    const std::string older = "older quarantine";
    WriteBytes(path.string() + ".corrupt-1", older);
    WriteBytes(path.string() + ".corrupt-2-wal", older);
    const std::string wal = "a journal that belongs to the damaged file";
    // The second file is empty: SQLite alone would delete the log beside it.
    int n = 3;
    for (const std::string& damaged : {std::string(3000, '#'), std::string()}) {
        SCOPED_TRACE(n);
        fs::remove(path);
        WriteBytes(path, damaged);
        WriteBytes(path.string() + "-wal", wal);
        const std::string movedTo = fmt::format("{}.corrupt-{}", path.string(), n++);
        ExpectQuarantined(damaged, movedTo);
        EXPECT_EQ(ReadBytes(movedTo + "-wal"), wal);
    }
    EXPECT_EQ(ReadBytes(path.string() + ".corrupt-1"), older);
    EXPECT_EQ(ReadBytes(path.string() + ".corrupt-2-wal"), older);
    EXPECT_FALSE(fs::exists(path.string() + ".corrupt-2"));
}

// Unlike the empty file with a log beside it, this one has nothing that could be lost, so no error
// is logged and no copy is made.
TEST_F(PreferenceStoreDamage, EmptyFileIsAnEmptyStore) {
    WriteBytes(path, "");
    LogCapture capture(log);
    auto store = PreferenceStore::Open(path, log);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    EXPECT_FALSE(store->IsInMemory());
    store->SetInt("k", 1);
    EXPECT_EQ(store->GetInt("k"), 1);
}

} // namespace
} // namespace eng
