// The save of a full field as the session makes it when the player leaves: one commit of
// the store, one sync, whatever the size of the field.
#include "HeadlessGame.h"
#include "SyncCounter.h"
#include "engine/prefs/Prefs.h"
#include "game/core/AllCubes.h"
#include "game/core/CObject.h"
#include "game/core/GameMode.h"
#include "game/session/GameInst.h"
#include "tests/engine/prefs/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tessel;
using namespace tessel::game;

// Each round plays one frame, then pauses and resumes. The sync counter is cleared after the frame
// and read before the resume, so it holds the syncs of the pause alone.
TEST(SaveSync, TheSaveOfAHundredCubeFieldIsOneSyncAndComingBackTidiesTheLog)
{
    test::SyncCounter syncs;
    test::TempFolder folder;
    test::HeadlessGame game(0x5a7eull, 0xf111ull);
    game.Start(99);
    for (int i = 0; i < 600 && !(GameMode::Exist() && GameMode::I()->LoadedCObject); ++i)
    {
        game.TheEngine.Step(1.0f / 60.0f);
    }
    ASSERT_TRUE(GameMode::Exist());
    AllCubes& registry = *GameMode::I()->AllCubes.Get();
    game.Filler.Fill(registry, 100, 8);
    ASSERT_GE(registry.SaveCubes().size(), 100u);
    // Swapped in only now, so the start and the fill ran on the previous store, which is kept to
    // be put back at the end.
    std::unique_ptr<PrefStore> inMemory = Prefs::Exchange(PrefStore::OpenInFolder(folder.Path()));
    ASSERT_TRUE(Prefs::IsPersistent());

    long long most = 0;
    int changed = 0;
    long long changedSyncs = 0;
    std::string previous;
    for (int round = 0; round < 60; ++round)
    {
        game.Bot.BeforeFrame();
        game.TheEngine.Step(1.0f / 60.0f);
        syncs.Reset();
        game.TheEngine.SetApplicationPaused(true);
        const long long saveSyncs = syncs.Syncs();
        EXPECT_EQ(syncs.MainFileSyncs(), 0) << "round " << round;
        game.TheEngine.SetApplicationPaused(false);
        const std::string stored = Prefs::GetString(GameInst::SaveKey);
        // The previous text starts empty, so round 0 counts as changed as soon as any text is
        // stored.
        if (stored != previous)
        {
            ++changed;
            changedSyncs += saveSyncs;
        }
        previous = stored;
        most = std::max(most, saveSyncs);
    }
    EXPECT_EQ(most, 1);
    EXPECT_GT(changed, 20);
    // With no round above one sync, this lets at most one changed round go without: 25 changed
    // rounds need at least 24 syncs.
    EXPECT_GE(changedSyncs, changed - 1) << "a changed record is written, and durably";
    EXPECT_LT(Prefs::Store().WalFrames(), PrefStore::CheckpointFrames + 40);
    const SaveInfoRead read = AllSaveInfo::FromStoredText(previous, GameInst::CryptoKey());
    ASSERT_EQ(read.Status, SaveInfoReadStatus::Record);
    EXPECT_GE(read.Info->CubeSaveInfos->size(), 90u);
    // The file store comes back as a discarded temporary and is destroyed in this statement, while
    // its folder is still in scope.
    Prefs::Exchange(std::move(inMemory));
}
