/*
 * Puts a SQLite VFS in front of the default one that forwards each call to it and counts xSync
 * calls on the way. The constructor copies the base VFS, swaps in the forwarding functions and
 * registers the copy as the default. Open then places the base file's object behind a small header
 * whose method table leads back here. The counts are globals shared by file methods and
 * SyncCounter, so one counter may live at a time. The destructor makes the base VFS the default
 * again.
 */
#include "SyncCounter.h"

#include <sqlite3.h>

#include <cassert>
#include <cstring>

namespace tessel::test
{
namespace
{
long long SyncCount = 0;
long long MainSyncCount = 0;
sqlite3_vfs* Base = nullptr; // kept after the counter ends: its connections may outlive it
sqlite3_vfs Counting;
bool bCounting = false;

// A file of the counting layer: our methods first, the base file system's file after them.
struct CountingFile
{
    // Must stay the first member: SQLite hands back a sqlite3_file pointer, and Of casts that same
    // address to CountingFile.
    sqlite3_file Head;
    bool bMain = false;
    // The base file starts right after this struct, in room that szOsFile reserves. With 8-byte
    // pointers the struct takes 16 bytes, so the base file begins at offset 16.
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
CountingFile* Of(sqlite3_file* file) { return reinterpret_cast<CountingFile*>(file); }

int Close(sqlite3_file* f)
{
    sqlite3_file* real = Of(f)->Real();
    return real->pMethods != nullptr ? real->pMethods->xClose(real) : SQLITE_OK;
}
int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return Of(f)->Real()->pMethods->xRead(Of(f)->Real(), b, n, o); }
int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o)
{
    return Of(f)->Real()->pMethods->xWrite(Of(f)->Real(), b, n, o);
}
int Truncate(sqlite3_file* f, sqlite3_int64 s) { return Of(f)->Real()->pMethods->xTruncate(Of(f)->Real(), s); }
int Sync(sqlite3_file* f, int flags)
{
    // Counted before the call is forwarded, so a sync that fails counts too. One sync of a -wal
    // file and one of the main file leave SyncCount at 2 and MainSyncCount at 1.
    ++SyncCount;
    MainSyncCount += Of(f)->bMain ? 1 : 0;
    return Of(f)->Real()->pMethods->xSync(Of(f)->Real(), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* s) { return Of(f)->Real()->pMethods->xFileSize(Of(f)->Real(), s); }
int Lock(sqlite3_file* f, int l) { return Of(f)->Real()->pMethods->xLock(Of(f)->Real(), l); }
int Unlock(sqlite3_file* f, int l) { return Of(f)->Real()->pMethods->xUnlock(Of(f)->Real(), l); }
int CheckReservedLock(sqlite3_file* f, int* r)
{
    return Of(f)->Real()->pMethods->xCheckReservedLock(Of(f)->Real(), r);
}
int FileControl(sqlite3_file* f, int op, void* a) { return Of(f)->Real()->pMethods->xFileControl(Of(f)->Real(), op, a); }
int SectorSize(sqlite3_file* f) { return Of(f)->Real()->pMethods->xSectorSize(Of(f)->Real()); }
int DeviceCharacteristics(sqlite3_file* f)
{
    return Of(f)->Real()->pMethods->xDeviceCharacteristics(Of(f)->Real());
}
int ShmMap(sqlite3_file* f, int i, int s, int e, void volatile** p)
{
    return Of(f)->Real()->pMethods->xShmMap(Of(f)->Real(), i, s, e, p);
}
int ShmLock(sqlite3_file* f, int o, int n, int fl) { return Of(f)->Real()->pMethods->xShmLock(Of(f)->Real(), o, n, fl); }
void ShmBarrier(sqlite3_file* f) { Of(f)->Real()->pMethods->xShmBarrier(Of(f)->Real()); }
int ShmUnmap(sqlite3_file* f, int d) { return Of(f)->Real()->pMethods->xShmUnmap(Of(f)->Real(), d); }
int Fetch(sqlite3_file* f, sqlite3_int64 o, int a, void** p) { return Of(f)->Real()->pMethods->xFetch(Of(f)->Real(), o, a, p); }
int Unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return Of(f)->Real()->pMethods->xUnfetch(Of(f)->Real(), o, p); }

// The entries are positional. Version 3 tells SQLite that the Shm methods (since version 2) and
// Fetch and Unfetch (since 3) are present.
const sqlite3_io_methods Methods = {3,        Close,       Read,        Write,     Truncate,        Sync,
                                    FileSize, Lock,        Unlock,      CheckReservedLock, FileControl, SectorSize,
                                    DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch, Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    CountingFile* file = Of(f);
    // SQLite calls xClose after xOpen whenever pMethods is set, even if the open failed, so it
    // stays null until the base has opened its file.
    file->Head.pMethods = nullptr;
    file->bMain = false;
    const int code = Base->xOpen(Base, name, file->Real(), flags, outFlags);
    // The real file's methods decide whether ours are there: a failed open has none.
    file->Head.pMethods = file->Real()->pMethods != nullptr ? &Methods : nullptr;
    file->bMain = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    return code;
}
// The VFS argument here is the counting layer, so these functions pass Base instead and the base's
// code sees its own object.
int Delete(sqlite3_vfs*, const char* n, int s) { return Base->xDelete(Base, n, s); }
int Access(sqlite3_vfs*, const char* n, int f, int* r) { return Base->xAccess(Base, n, f, r); }
int FullPathname(sqlite3_vfs*, const char* n, int size, char* out) { return Base->xFullPathname(Base, n, size, out); }
void* DlOpen(sqlite3_vfs*, const char* n) { return Base->xDlOpen(Base, n); }
void DlError(sqlite3_vfs*, int n, char* m) { Base->xDlError(Base, n, m); }
void (*DlSym(sqlite3_vfs*, void* h, const char* s))(void) { return Base->xDlSym(Base, h, s); }
void DlClose(sqlite3_vfs*, void* h) { Base->xDlClose(Base, h); }
int Randomness(sqlite3_vfs*, int n, char* out) { return Base->xRandomness(Base, n, out); }
int SleepFor(sqlite3_vfs*, int us) { return Base->xSleep(Base, us); }
int CurrentTime(sqlite3_vfs*, double* t) { return Base->xCurrentTime(Base, t); }
int GetLastError(sqlite3_vfs*, int n, char* m) { return Base->xGetLastError(Base, n, m); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) { return Base->xCurrentTimeInt64(Base, t); }
} // namespace

SyncCounter::SyncCounter()
{
    assert(!bCounting && "one counter at a time");
    bCounting = true;
    sqlite3_initialize();
    if (Base == nullptr)
    {
        Base = sqlite3_vfs_find(nullptr);
    }
    // Copying first keeps the base's version, path length limit and private data; only the fields
    // set below differ.
    Counting = *Base;
    Counting.zName = "tessel-sync-counter";
    Counting.szOsFile = static_cast<int>(sizeof(CountingFile)) + Base->szOsFile;
    Counting.pNext = nullptr;
    Counting.xOpen = Open;
    Counting.xDelete = Delete;
    Counting.xAccess = Access;
    Counting.xFullPathname = FullPathname;
    Counting.xDlOpen = DlOpen;
    Counting.xDlError = DlError;
    Counting.xDlSym = DlSym;
    Counting.xDlClose = DlClose;
    Counting.xRandomness = Randomness;
    Counting.xSleep = SleepFor;
    Counting.xCurrentTime = CurrentTime;
    Counting.xGetLastError = GetLastError;
    Counting.xCurrentTimeInt64 = CurrentTimeInt64;
    // The 1 makes this the default VFS, picked by connections that name none. Connections already
    // open keep the VFS they started with.
    sqlite3_vfs_register(&Counting, 1);
    Reset();
}

SyncCounter::~SyncCounter()
{
    sqlite3_vfs_unregister(&Counting);
    // Unregistering the default leaves whichever VFS is next in SQLite's list as default, so Base
    // is named explicitly.
    sqlite3_vfs_register(Base, 1);
    bCounting = false;
}

long long SyncCounter::Syncs() const { return SyncCount; }

long long SyncCounter::MainFileSyncs() const { return MainSyncCount; }

// The constructor calls this as well, since the global counts would otherwise carry over from an
// earlier counter.
void SyncCounter::Reset()
{
    SyncCount = 0;
    MainSyncCount = 0;
}
} // namespace tessel::test
