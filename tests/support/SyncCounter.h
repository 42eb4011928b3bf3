#pragma once
// Counts the syncs (fsync/fdatasync) SQLite asks of its files: while an object lives, every
// connection opened on the default file system goes through a counting layer.
#include <string>

namespace tessel::test
{
class SyncCounter
{
public:
    SyncCounter();
    ~SyncCounter();
    SyncCounter(const SyncCounter&) = delete;
    SyncCounter& operator=(const SyncCounter&) = delete;

    // Syncs of connections opened while a counter lived, since the last Reset().
    long long Syncs() const;
    // Of those, syncs of the main database file (the rest are of its -wal or journal).
    long long MainFileSyncs() const;
    void Reset();
};
} // namespace tessel::test
