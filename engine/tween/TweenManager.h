#pragma once
// Runs every tween; the engine calls Update once per frame, after the routines.
namespace tessel
{
class TweenManager
{
public:
    TweenManager() = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Advances game-time tweens by `gameSeconds` and real-time tweens by `realSeconds`.
    void Update(float gameSeconds, float realSeconds);
    void KillAll();
};
} // namespace tessel
