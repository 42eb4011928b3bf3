// What each commit of the store costs in syncs, counted through SQLite's file layer.
#include "engine/prefs/PrefStore.h"

#include "SyncCounter.h"
#include "tests/engine/prefs/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace tessel;
using tessel::test::SyncCounter;
using tessel::test::TempFolder;

namespace
{
// A record the size of a full field's, different at every write as a played field is.
std::string Record(int round) { return std::to_string(round) + std::string(60000, static_cast<char>('a' + round % 26)); }
} // namespace

TEST(PrefStoreSync, EveryCommitIsOneSyncOfTheLogAndTheLogIsMovedOnlyWhenIdle)
{
    // Locals are destroyed in reverse order, so the store closes while its folder and the counter
    // still exist.
    SyncCounter syncs;
    TempFolder folder;
    auto store = PrefStore::OpenInFolder(folder.Path());
    store->SetString("MB280XGHJ", "key");
    long long most = 0;
    long long idleSyncs = 0;
    int mostFrames = 0;
    for (int round = 0; round < 300; ++round)
    {
        syncs.Reset();
        {
            // The batch commits when this scope closes, so the counters are read only after the
            // brace.
            const PrefStore::Batch batch(*store);
            store->SetString("SI", Record(round));
            store->SetInt("BestScore", round);
        }
        // The counter restarts each round, so this keeps the worst single round, not a sum.
        most = std::max(most, syncs.Syncs());
        EXPECT_EQ(syncs.MainFileSyncs(), 0) << "no checkpoint inside a save, round " << round;
        mostFrames = std::max(mostFrames, store->WalFrames());
        // Every fifth round the player comes back: the store may tidy up then.
        if (round % 5 == 4)
        {
            // Drops the commit's own sync, leaving only what the idle call costs.
            syncs.Reset();
            store->CheckpointIfDue();
            idleSyncs += syncs.Syncs();
        }
    }
    EXPECT_EQ(most, 1) << "a batch of writes is one commit and one sync";
    EXPECT_GT(idleSyncs, 0) << "the log was moved into the file at idle moments";
    // Frames are sampled before the idle call, so up to five rounds can pile up past the
    // threshold; at 20 frames allowed per round, that is 100.
    EXPECT_LT(mostFrames, PrefStore::CheckpointFrames + 5 * 20) << "the log stays short";
    store.reset();
    EXPECT_EQ(PrefStore::OpenInFolder(folder.Path())->GetString("SI"), Record(299));
}

TEST(PrefStoreSync, WithoutIdleMomentsTheLogIsStillBounded)
{
    SyncCounter syncs;
    TempFolder folder;
    auto store = PrefStore::OpenInFolder(folder.Path());
    int mostFrames = 0;
    long long checkpoints = 0;
    // CheckpointIfDue is never called here, so any checkpoint has to come from the writes
    // themselves.
    for (int round = 0; round < 700; ++round)
    {
        syncs.Reset();
        store->SetString("SI", Record(round));
        // Counts rounds in which the main file was synced, however many syncs each took.
        checkpoints += syncs.MainFileSyncs() > 0 ? 1 : 0;
        mostFrames = std::max(mostFrames, store->WalFrames());
    }
    EXPECT_GE(checkpoints, 1);
    // The slack covers one write that carries the log past the limit.
    EXPECT_LT(mostFrames, PrefStore::HardCheckpointFrames + 20);
    store.reset();
    EXPECT_EQ(PrefStore::OpenInFolder(folder.Path())->GetString("SI"), Record(699));
}
