/*
 * Forwards the calls on a sequence handle to the live TweenManager and changes nothing when there
 * is none. Building calls go straight to the manager, while delay, clock, completion and kill pass
 * through a temporary Tween with the same id, since sequences and tweens are records in one store.
 * Building calls and setters return a copy of the handle, so they chain.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/TweenManager.h"

namespace tessel
{
Sequence Sequence::Append(Tween tween) const
{
    if (TweenManager* manager = TweenManager::Instance())
    {
        manager->Append(Id, tween.GetId(), false);
    }
    return *this;
}

Sequence Sequence::Join(Tween tween) const
{
    if (TweenManager* manager = TweenManager::Instance())
    {
        // True marks the tween as joined, which puts it in the group of the item before it.
        manager->Append(Id, tween.GetId(), true);
    }
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const
{
    if (TweenManager* manager = TweenManager::Instance())
    {
        manager->AppendInterval(Id, seconds);
    }
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) const
{
    if (TweenManager* manager = TweenManager::Instance())
    {
        manager->AppendCallback(Id, std::move(callback));
    }
    return *this;
}

// The rest is what any tween handle does.
Sequence Sequence::SetDelay(float seconds) const
{
    Tween(Id).SetDelay(seconds);
    return *this;
}

Sequence Sequence::SetRealTime(bool bRealTime) const
{
    Tween(Id).SetRealTime(bRealTime);
    return *this;
}

Sequence Sequence::OnComplete(std::function<void()> callback) const
{
    Tween(Id).OnComplete(std::move(callback));
    return *this;
}

bool Sequence::IsActive() const { return Tween(Id).IsActive(); }

void Sequence::Kill(bool bComplete) const { Tween(Id).Kill(bComplete); }
} // namespace tessel
