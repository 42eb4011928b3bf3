#pragma once
// What the game mode asks of the application session, which is built on top of it: the
// session registers a way to find itself, and Current() answers null while none lives
// (a game mode tested on its own, or between scenes).
#include <cstdint>

namespace tessel::game
{
class Ads;
class GameMode;

class IGameSession
{
public:
    using Locator = IGameSession* (*)();

    static IGameSession* Current() { return Find ? Find() : nullptr; }
    // Called once by the session's own code, before any game mode starts.
    static void SetLocator(Locator locator) { Find = locator; }

    // Remembers the game mode and loads the saved game; true when no saved field was
    // restored, so the game mode lays out a new start.
    virtual bool StartNewSession(GameMode& gameMode) = 0;
    // The stored record keeps best score and perk stock, with no field.
    virtual void DeleteSaveInfo() = 0;
    virtual void RateGame() = 0;
    virtual void GameOver(std::int32_t maxPow) = 0;
    // The ad coordinator, or null when it is not there.
    virtual Ads* SessionAds() = 0;

protected:
    ~IGameSession() = default;

private:
    static inline Locator Find = nullptr;
};
} // namespace tessel::game
