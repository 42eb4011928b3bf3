#include "engine/tween/TweenManager.h"

namespace tessel
{
void TweenManager::Update(float gameSeconds, float realSeconds)
{
    (void)gameSeconds;
    (void)realSeconds;
}

void TweenManager::KillAll() {}
} // namespace tessel
