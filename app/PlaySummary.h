#pragma once
// What a run played, for the JSON line printed at exit: launches and merges of the game
// mode, score and largest number of the game in progress (or last ended), best score,
// games started and games ended, and the launches of each ended game. Call NoteFrame once per frame to count games.
#include <cstdint>
#include <string>
#include <vector>

namespace tessel
{
struct PlayStats
{
    std::int64_t Launches = 0;
    std::int64_t Merges = 0;
    std::int32_t Score = 0;
    std::int32_t BestScore = 0;
    std::int64_t MaxNumber = 0; // 2^ the largest power reached or on the field
    std::int64_t Games = 0;
    std::int64_t GameOvers = 0;
    int CubesOnField = 0; // listed in the registry
    // Launches of each game that ended, in order.
    std::vector<std::int64_t> LaunchesPerGame;
};

class PlaySummary
{
public:
    void NoteFrame();
    PlayStats GetStats() const;
    // {"launches":…,"merges":…,"score":…,"bestScore":…,"maxNumber":…,"games":…,"gameOvers":…,
    //  "launchesPerGame":[…],"panels":{"GameOverPanel":…,…},"frames":…,"seconds":…}; "panels" holds
    //  how many times each kind of panel opened in this process, by class name.
    std::string Json(long long frames, double seconds) const;

private:
    bool bSawGameOver = false;
    std::int64_t Games = 0;
    std::int64_t GameOvers = 0;
    std::int64_t LaunchesAtGameStart = 0;
    std::vector<std::int64_t> LaunchesPerGame;
};
} // namespace tessel
