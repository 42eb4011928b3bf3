/*
 * Follows the game mode from frame to frame to count games, and builds the exit summary from those
 * counts and the mode's current totals. NoteFrame compares the game-over flag with the one it saw
 * last, so each change counts once however long the state lasts. GetStats combines the stored
 * counts with live values, and Json formats the result.
 */
#include "app/PlaySummary.h"

#include "game/core/AllCubes.h"
#include "game/core/GameMode.h"
#include "game/ui/PanelOpenCounts.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <iterator>

namespace tessel
{
void PlaySummary::NoteFrame()
{
    if (!game::GameMode::Exist())
    {
        return;
    }
    const game::GameMode* mode = game::GameMode::I();
    const bool bOver = mode->bIsGameover;
    const std::int64_t launches = mode->GetPlayStats().Launches;
    // The first game counts as soon as a mode exists, since no game over comes before it.
    Games = std::max<std::int64_t>(Games, 1);
    if (bOver && !bSawGameOver)
    {
        ++GameOvers;
        // Launches are treated as a running total: game overs at 12 and then 30, with a restart at
        // 12, record 12 and 18.
        LaunchesPerGame.push_back(launches - LaunchesAtGameStart);
    }
    else if (!bOver && bSawGameOver)
    {
        ++Games; // a restart (or a revive) after the game over
        LaunchesAtGameStart = launches;
    }
    bSawGameOver = bOver;
}

PlayStats PlaySummary::GetStats() const
{
    PlayStats stats;
    stats.Games = Games;
    stats.GameOvers = GameOvers;
    stats.LaunchesPerGame = LaunchesPerGame;
    // With no mode, the counts noted so far are still returned and the live values stay zero.
    if (!game::GameMode::Exist())
    {
        return stats;
    }
    const game::GameMode* mode = game::GameMode::I();
    stats.Launches = mode->GetPlayStats().Launches;
    stats.Merges = mode->GetPlayStats().Merges;
    stats.Score = mode->Score();
    stats.BestScore = mode->BestScore();
    std::int32_t largest = mode->MaxPow();
    if (const game::AllCubes* registry = mode->AllCubes.Get())
    {
        stats.CubesOnField = registry->Count();
        for (const game::AllCubes::PowList& list : registry->Cubes)
        {
            // A list without cubes says nothing about the field, so its power is not considered.
            if (!list.Transforms.empty())
            {
                largest = std::max(largest, list.Pow);
            }
        }
    }
    // A power of 11 gives 2048. The clamp keeps the shift valid and the result positive in 64
    // signed bits.
    stats.MaxNumber = std::int64_t{1} << std::clamp(largest, 0, 62);
    return stats;
}

std::string PlaySummary::Json(long long frames, double seconds) const
{
    const PlayStats s = GetStats();
    std::string panels;
    for (const auto& [name, count] : game::PanelOpenCounts::All())
    {
        // The comma goes before each entry except the first, when the text is still empty.
        fmt::format_to(std::back_inserter(panels), "{}\"{}\":{}", panels.empty() ? "" : ",", name, count);
    }
    return fmt::format("{{\"launches\":{},\"merges\":{},\"score\":{},\"bestScore\":{},\"maxNumber\":{},\"games\":{},"
                       "\"gameOvers\":{},\"launchesPerGame\":[{}],\"panels\":{{{}}},\"frames\":{},\"seconds\":{:.3f}}}",
                       s.Launches, s.Merges, s.Score, s.BestScore, s.MaxNumber, s.Games, s.GameOvers,
                       fmt::join(s.LaunchesPerGame, ","), panels, frames, seconds);
}
} // namespace tessel
