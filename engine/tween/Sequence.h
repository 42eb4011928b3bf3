#pragma once
// A handle to a sequence of tweens; it behaves like a tween handle (Tween.h).
#include "engine/tween/Tween.h"

#include <functional>

namespace tessel
{
// Plays its items one after another on its own clock. Items are tweens (each reads its
// start value when its turn comes), pauses and callbacks; a joined tween plays together
// with the item before it, and the next item waits for the longest of the group. An item's
// own clock setting is ignored (the sequence's counts); its delay and callback are kept.
// Build it in the frame it is made: appending after its first update is a programmer error.
class Sequence
{
public:
    Sequence() = default;
    explicit Sequence(TweenId id) : Id(id) {}

    // Takes over a tween that has not had an update yet; it no longer plays on its own.
    Sequence Append(Tween tween) const;
    // Like Append, but the tween starts together with the previous item.
    Sequence Join(Tween tween) const;
    Sequence AppendInterval(float seconds) const;
    Sequence AppendCallback(std::function<void()> callback) const;

    // Seconds before the first item starts, on the sequence's clock.
    Sequence SetDelay(float seconds) const;
    Sequence SetRealTime(bool bRealTime = true) const;
    // Runs once after the last item (see Tween::OnComplete).
    Sequence OnComplete(std::function<void()> callback) const;

    bool IsActive() const;
    void Kill(bool bComplete = false) const;

    TweenId GetId() const { return Id; }
    // The same sequence as a plain handle, for code that keeps "the running animation".
    operator Tween() const { return Tween(Id); }

private:
    TweenId Id;
};
} // namespace tessel
