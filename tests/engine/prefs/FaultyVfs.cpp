/*
 * Wraps SQLite's "unix" file layer in one that can fail on demand. The constructor copies the real
 * layer, replaces its open and last-error functions and registers the copy as the default; the
 * destructor takes it out again. Each file opened through it carries the real file behind its own
 * header and a method table that forwards to that file, with Read and Write returning an injected
 * code first when one is set. The faults are looked up through a pointer at each call, so a change
 * also reaches files that are already open.
 */
#include "tests/engine/prefs/FaultyVfs.h"

#include <gtest/gtest.h>

namespace eng::test {

struct FaultyVfsAccess {
    // SQLite allocates this and passes it around as a sqlite3_file*, so `base` must stay the first
    // member for the casts in Of to hold. The real layer's file object lies directly behind it in
    // the same allocation.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
        VfsFaults* faults;
    };

    static FaultyVfs& Self(sqlite3_vfs* vfs) { return *static_cast<FaultyVfs*>(vfs->pAppData); }
    // Asks for the layer by name: while this one is registered it is the default, and asking for
    // the default would lead back here.
    static sqlite3_vfs* Real(sqlite3_vfs*) { return sqlite3_vfs_find("unix"); }
    static File& Of(sqlite3_file* f) { return *reinterpret_cast<File*>(f); }
    static sqlite3_file* RealOf(sqlite3_file* f) { return Of(f).real; }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        File& f = Of(file);
        // SQLite calls xClose on a file whose pMethods is set, even when opening it failed. It
        // therefore stays null until the real open has succeeded, and an injected failure leaves
        // nothing to close.
        f.base.pMethods = nullptr;
        f.real = reinterpret_cast<sqlite3_file*>(&f + 1);
        f.faults = &Self(vfs).faults;
        // Journals and write-ahead logs do not carry the MAIN_DB flag, so they open normally
        // whatever `open` says.
        if ((flags & SQLITE_OPEN_MAIN_DB) && f.faults->open != 0) return f.faults->open;
        // As the system's layer does when a file cannot be opened for writing: it opens it for reading and says so.
        if ((flags & SQLITE_OPEN_MAIN_DB) && f.faults->readOnly)
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        // The real layer gets its own vfs object, since pAppData in ours points at the FaultyVfs.
        // It also fills outFlags, which is how SQLite learns that the file was opened read-only.
        int rc = Real(vfs)->xOpen(Real(vfs), name, f.real, flags, outFlags);
        if (rc == SQLITE_OK) f.base.pMethods = &METHODS;
        return rc;
    }
    // Stands in for the errno of a failed open, so that EACCES, for example, can surface as
    // "Permission denied". It depends on `openErrno` alone, not on whether `open` is set.
    static int GetLastError(sqlite3_vfs* vfs, int n, char* out) {
        if (Self(vfs).faults.openErrno != 0) return Self(vfs).faults.openErrno;
        return Real(vfs)->xGetLastError(Real(vfs), n, out);
    }

    static int Close(sqlite3_file* f) { return RealOf(f)->pMethods->xClose(RealOf(f)); }
    static int Read(sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
        if (Of(f).faults->read != 0) return Of(f).faults->read;
        return RealOf(f)->pMethods->xRead(RealOf(f), out, n, at);
    }
    static int Write(sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
        // Returns before the real write, so a failed write leaves the bytes on disk as they were.
        if (Of(f).faults->write != 0) return Of(f).faults->write;
        return RealOf(f)->pMethods->xWrite(RealOf(f), in, n, at);
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) { return RealOf(f)->pMethods->xTruncate(RealOf(f), size); }
    static int Sync(sqlite3_file* f, int flags) { return RealOf(f)->pMethods->xSync(RealOf(f), flags); }
    static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
        return RealOf(f)->pMethods->xFileSize(RealOf(f), size);
    }
    static int Lock(sqlite3_file* f, int level) { return RealOf(f)->pMethods->xLock(RealOf(f), level); }
    static int Unlock(sqlite3_file* f, int level) { return RealOf(f)->pMethods->xUnlock(RealOf(f), level); }
    static int CheckReservedLock(sqlite3_file* f, int* out) {
        return RealOf(f)->pMethods->xCheckReservedLock(RealOf(f), out);
    }
    static int FileControl(sqlite3_file* f, int op, void* arg) {
        return RealOf(f)->pMethods->xFileControl(RealOf(f), op, arg);
    }
    static int SectorSize(sqlite3_file* f) { return RealOf(f)->pMethods->xSectorSize(RealOf(f)); }
    static int DeviceCharacteristics(sqlite3_file* f) { return RealOf(f)->pMethods->xDeviceCharacteristics(RealOf(f)); }
    static int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        return RealOf(f)->pMethods->xShmMap(RealOf(f), region, size, extend, out);
    }
    static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
        return RealOf(f)->pMethods->xShmLock(RealOf(f), offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* f) { RealOf(f)->pMethods->xShmBarrier(RealOf(f)); }
    static int ShmUnmap(sqlite3_file* f, int deleteFlag) {
        return RealOf(f)->pMethods->xShmUnmap(RealOf(f), deleteFlag);
    }
    // No memory mapping, so that every read goes through Read and can fail.
    static int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
        *out = nullptr;
        // Success with a null pointer tells SQLite that no mapping is available, and it falls back
        // to xRead. Unfetch therefore has nothing to release.
        return SQLITE_OK;
    }
    static int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

    // The entries are positional and must follow the order of sqlite3_io_methods. Version 3
    // announces that the shared-memory and the fetch functions are present, so none of them may be
    // left null.
    static constexpr sqlite3_io_methods METHODS = {
        3,
        &Close,
        &Read,
        &Write,
        &Truncate,
        &Sync,
        &FileSize,
        &Lock,
        &Unlock,
        &CheckReservedLock,
        &FileControl,
        &SectorSize,
        &DeviceCharacteristics,
        &ShmMap,
        &ShmLock,
        &ShmBarrier,
        &ShmUnmap,
        &Fetch,
        &Unfetch,
    };
};

FaultyVfs::FaultyVfs() {
    sqlite3_vfs* real = sqlite3_vfs_find("unix");
    if (!real) {
        ADD_FAILURE() << "SQLite has no unix file layer";
        return;
    }
    vfs_ = *real;
    // SQLite allocates this many bytes per file: our header plus what the real layer needs behind
    // it. Anything less would let the real layer write past the end.
    vfs_.szOsFile = static_cast<int>(sizeof(FaultyVfsAccess::File)) + real->szOsFile;
    vfs_.zName = "faulty";
    vfs_.pAppData = this;
    vfs_.pNext = nullptr;
    vfs_.xOpen = &FaultyVfsAccess::Open;
    vfs_.xGetLastError = &FaultyVfsAccess::GetLastError;
    // The 1 makes this layer the default, which is what routes stores that name no layer through
    // it.
    EXPECT_EQ(sqlite3_vfs_register(&vfs_, 1), SQLITE_OK);
}

FaultyVfs::~FaultyVfs() {
    sqlite3_vfs_unregister(&vfs_);
}

} // namespace eng::test
