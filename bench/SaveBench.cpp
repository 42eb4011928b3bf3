// The save of a full field as the session makes it when the player leaves: the registry's
// records, the JSON text, scrambling and Base64, and one durable commit to prefs.db in a
// real folder. Counts the syncs each save asks of the file system.
#include "HeadlessGame.h"
#include "SyncCounter.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/core/AllCubes.h"
#include "game/core/CObject.h"
#include "game/core/GameMode.h"
#include "game/session/GameInst.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace tessel;
using namespace tessel::game;

namespace
{
constexpr float FrameSeconds = 1.0f / 60.0f;

void SaveField(benchmark::State& state, int cubes)
{
    Log::SetConsoleEnabled(false);
    // Before any connection opens: only connections opened while it lives are counted.
    test::SyncCounter syncs;
    std::string pattern = (std::filesystem::temp_directory_path() / "tessel-save-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path folder = pattern;
    {
        test::HeadlessGame game(0x5a7eull, 0xf111ull);
        game.Start(99);
        for (int i = 0; i < 600 && !(GameMode::Exist() && GameMode::I()->LoadedCObject); ++i)
        {
            game.TheEngine.Step(FrameSeconds);
        }
        AllCubes* registry = GameMode::Exist() ? GameMode::I()->AllCubes.Get() : nullptr;
        if (registry == nullptr || GameInst::I() == nullptr)
        {
            state.SkipWithError("the game scene did not open");
            return;
        }
        game.Filler.Fill(*registry, cubes, 8);
        const int listed = static_cast<int>(registry->SaveCubes().size());
        std::unique_ptr<PrefStore> inMemory = Prefs::Exchange(PrefStore::OpenInFolder(folder));
        if (!Prefs::IsPersistent())
        {
            state.SkipWithError("prefs.db cannot be opened");
            return;
        }
        GameInst::I()->SaveGame(true); // the key entry and the first row: not a typical save
        syncs.Reset();
        long long saveSyncs = 0;
        long long mostSyncs = 0;
        long long otherSyncs = 0;
        long long mainFileSyncs = 0;
        std::size_t bytes = 0;
        long long changedSaves = 0;
        std::string previous = Prefs::GetString(GameInst::SaveKey);
        for (auto _ : state)
        {
            // A frame of play between saves, and the player coming back, untimed: a record
            // equal to the stored one changes no page of the file and costs no sync, which
            // no real save is; coming back is when the store tidies its log.
            state.PauseTiming();
            game.TheEngine.SetApplicationPaused(false);
            game.Bot.BeforeFrame();
            game.TheEngine.Step(FrameSeconds);
            if (registry->Count() < cubes - 10)
            {
                game.Filler.Fill(*registry, cubes, 8);
            }
            otherSyncs += syncs.Syncs();
            syncs.Reset();
            state.ResumeTiming();
            // The session saves as the application goes to the background.
            game.TheEngine.SetApplicationPaused(true);
            state.PauseTiming();
            saveSyncs += syncs.Syncs();
            mostSyncs = std::max(mostSyncs, syncs.Syncs());
            mainFileSyncs += syncs.MainFileSyncs();
            syncs.Reset();
            std::string stored = Prefs::GetString(GameInst::SaveKey);
            bytes += stored.size();
            changedSaves += stored != previous ? 1 : 0;
            previous = std::move(stored);
            state.ResumeTiming();
        }
        const double saves = static_cast<double>(state.iterations());
        state.counters["cubes"] = listed;
        state.counters["recordBytes"] = static_cast<double>(bytes) / saves;
        // Saves whose record differs from the one before; an equal record writes nothing.
        state.counters["changedSaves"] = static_cast<double>(changedSaves);
        state.counters["syncsPerChangedSave"] =
            changedSaves > 0 ? static_cast<double>(saveSyncs) / static_cast<double>(changedSaves) : 0.0;
        state.counters["mostSyncsInASave"] = static_cast<double>(mostSyncs);
        state.counters["fileSyncsPerSave"] = static_cast<double>(mainFileSyncs) / saves;
        state.counters["syncsBetweenSaves"] = static_cast<double>(otherSyncs) / saves;
        Prefs::Exchange(std::move(inMemory));
    }
    std::filesystem::remove_all(folder);
}
} // namespace

static void BM_SaveGame100Cubes(benchmark::State& state) { SaveField(state, 100); }
BENCHMARK(BM_SaveGame100Cubes)->Unit(benchmark::kMillisecond)->Iterations(200);
