#include "engine/prefs/PreferenceStore.h"

#include "tests/engine/prefs/FaultyVfs.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace eng {
namespace {

using test::ReadBytes;
using test::TempDir;

namespace fs = std::filesystem;

// Faults of the machine, not of the file: a healthy store must outlive them.
class PreferenceStoreFault : public testing::Test {
protected:
    void SetUp() override {
        PreferenceStore::Open(path, log)->SetInt("last-level", 4);
        healthy = ReadBytes(path);
        ASSERT_FALSE(healthy.empty());
    }

    // The file is where it was, as it was, nothing was moved aside, and it reads back once the fault is gone.
    void ExpectKept() {
        EXPECT_TRUE(ReadBytes(path) == healthy);
        EXPECT_FALSE(fs::exists(path.string() + ".corrupt-1"));
        LogCapture capture(log);
        auto store = PreferenceStore::Open(path, log);
        EXPECT_FALSE(store->IsInMemory());
        EXPECT_EQ(store->GetInt("last-level"), 4);
        EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    }

    TempDir dir;
    fs::path path = dir / "prefs.db";
    Log log;
    std::string healthy;
};

TEST_F(PreferenceStoreFault, OpenFaultsRunInMemoryAndLeaveTheFile) {
    struct Case {
        const char* name;
        test::VfsFaults faults;
        const char* reason; // in the error
    };
    const Case cases[] = {
        {"disk I/O error on reading", {.read = SQLITE_IOERR_READ}, "disk I/O error"},
        {"permission refused", {.open = SQLITE_CANTOPEN, .openErrno = EACCES}, "Permission denied"},
        {"I/O error on opening", {.open = SQLITE_CANTOPEN, .openErrno = EIO}, "Input/output error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            test::FaultyVfs vfs;
            vfs.faults = c.faults;
            LogCapture capture(log);
            auto store = PreferenceStore::Open(path, log);
            EXPECT_TRUE(store->IsInMemory());
            EXPECT_EQ(capture.Count(LogLevel::Error), 1);
            EXPECT_TRUE(capture.Contains(LogLevel::Error, path.string()));
            EXPECT_TRUE(capture.Contains(LogLevel::Error, c.reason));
            EXPECT_TRUE(capture.Contains(LogLevel::Error, "in memory"));
            EXPECT_EQ(store->GetInt("last-level"), 0);
            store->SetInt("last-level", 5);
            EXPECT_EQ(store->GetInt("last-level"), 5);
            EXPECT_EQ(capture.Count(LogLevel::Error), 1);
        }
        ExpectKept();
    }
}

// A file that can be read but not written: the run resumes from it, and its changes live in memory.
TEST_F(PreferenceStoreFault, ReadOnlyFileIsReadAndChangesStayInMemory) {
    {
        test::FaultyVfs vfs;
        vfs.faults.readOnly = true;
        LogCapture capture(log);
        auto store = PreferenceStore::Open(path, log);
        EXPECT_TRUE(store->IsInMemory());
        EXPECT_EQ(store->GetInt("last-level"), 4);
        EXPECT_EQ(capture.Count(LogLevel::Error), 1);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "read-only"));
        store->SetInt("last-level", 5);
        store->DeleteKey("last-level");
        store->SetInt("total-ammo", 3);
        EXPECT_FALSE(store->HasKey("last-level"));
        EXPECT_EQ(store->GetInt("total-ammo"), 3);
        EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    }
    ExpectKept();
}

// The same through the operating system, where it can refuse: root reads every file whatever its mode.
TEST_F(PreferenceStoreFault, UnreadableFileIsLeftInPlace) {
    if (geteuid() == 0) GTEST_SKIP() << "root may read a file of mode 000";
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    {
        LogCapture capture(log);
        auto store = PreferenceStore::Open(path, log);
        EXPECT_TRUE(store->IsInMemory());
        EXPECT_EQ(capture.Count(LogLevel::Error), 1);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "Permission denied"));
    }
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    ExpectKept();
}

// A disk that fills during the run fails every write after it: one error says so, not one per shot, and a
// write that lands again re-arms the report.
TEST_F(PreferenceStoreFault, FullDiskLogsOncePerRunOfFailures) {
    test::FaultyVfs vfs;
    LogCapture capture(log);
    auto store = PreferenceStore::Open(path, log);
    ASSERT_FALSE(store->IsInMemory());

    vfs.faults.write = SQLITE_FULL;
    for (int shot = 0; shot < 10; ++shot)
        store->SetInt("total-ammo", 49 - shot);
    store->DeleteKey("last-level");
    store->DeleteAll();
    PreferenceStore::Batch batch;
    batch.SetString("a", "b");
    store->Apply(batch);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "full"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, path.string()));
    EXPECT_FALSE(store->HasKey("total-ammo"));
    EXPECT_EQ(store->GetInt("last-level"), 4);

    vfs.faults.write = 0;
    store->SetInt("total-ammo", 40);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    vfs.faults.write = SQLITE_FULL;
    store->SetInt("total-ammo", 39);
    store->SetInt("total-ammo", 38);
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);

    vfs.faults.write = 0;
    store.reset();
    auto reopened = PreferenceStore::Open(path, log);
    EXPECT_EQ(reopened->GetInt("total-ammo"), 40);
    EXPECT_EQ(reopened->GetInt("last-level"), 4);
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
}

} // namespace
} // namespace eng
