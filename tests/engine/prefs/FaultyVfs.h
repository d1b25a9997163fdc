#pragma once

#include <sqlite3.h>

#include <string>

namespace eng::test {

/// Faults that FaultyVfs injects; each is off while zero. Codes are SQLite result codes, as the operating
/// system's errors reach SQLite through its own file layer.
struct VfsFaults {
    /// Returned by opening the store's main file (e.g. SQLITE_CANTOPEN with `openErrno` EACCES: a permission).
    int open = 0;
    int openErrno = 0;
    /// Returned by every read of any file (e.g. SQLITE_IOERR_READ: "disk I/O error").
    int read = 0;
    /// Returned by every write of any file (e.g. SQLITE_FULL: the disk is full).
    int write = 0;
    /// The store's main file opens for reading only, as one whose mode denies writing.
    bool readOnly = false;
};

/// A file layer over the system's own that fails on demand, installed as SQLite's default for as long as it
/// lives, so a store opened meanwhile goes through it. Simulates what permissions cannot when the tests run as
/// root, and what a test cannot do to a real disk. One at a time.
class FaultyVfs {
public:
    FaultyVfs();
    ~FaultyVfs();
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    /// The faults in force; change them at any time.
    VfsFaults faults;

private:
    sqlite3_vfs vfs_{};
};

} // namespace eng::test
