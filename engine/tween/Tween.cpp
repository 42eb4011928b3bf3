/*
 * Passes each call on a tween handle to the live TweenManager together with the handle's id, by
 * which the manager finds the record. The handle holds nothing but that id, so copies act on the
 * same tween and a setter can return a copy for chaining.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenManager.h"

namespace tessel
{
namespace
{
// Handles outlive the engine's manager (a component's field read after shutdown): then
// they answer as ended and change nothing.
template <class F>
void WithManager(F&& action)
{
    if (TweenManager* manager = TweenManager::Instance())
    {
        action(*manager);
    }
}
} // namespace

Tween Tween::SetEase(Ease ease) const
{
    WithManager([&](TweenManager& m) { m.SetEase(Id, ease); });
    return *this;
}

Tween Tween::SetEaseCurve(std::function<float(float)> curve) const
{
    // The lambda runs at most once and before this call returns, so it may move from the argument
    // it captures by reference.
    WithManager([&](TweenManager& m) { m.SetEaseCurve(Id, std::move(curve)); });
    return *this;
}

Tween Tween::SetDelay(float seconds) const
{
    WithManager([&](TweenManager& m) { m.SetDelay(Id, seconds); });
    return *this;
}

Tween Tween::SetRealTime(bool bRealTime) const
{
    WithManager([&](TweenManager& m) { m.SetRealTime(Id, bRealTime); });
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const
{
    WithManager([&](TweenManager& m) { m.SetOnComplete(Id, std::move(callback)); });
    return *this;
}

bool Tween::IsActive() const
{
    const TweenManager* manager = TweenManager::Instance();
    return manager && manager->IsActive(Id);
}

void Tween::Kill(bool bComplete) const
{
    WithManager([&](TweenManager& m) { m.Kill(Id, bComplete); });
}
} // namespace tessel
