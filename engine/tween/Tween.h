#pragma once
// Handles to tweens (and, through Sequence.h, sequences): a slot and a serial, copied freely. A handle outlives
// what it names safely: once the tween has completed or been killed (or its target is
// gone) IsActive() is false and every setter does nothing, even after the slot is reused.
//
// The setters chain and are meant for the moment a tween is made, before its first update:
//     Tween scale = Tweens::ScaleTo(t, glm::vec3(1.2f), 0.4f).SetEase(Ease::OutBounce).SetRealTime();
// A tween made during a frame gets its first update in the next frame, so chaining in
// the same statement (or anywhere in the same frame) is always in time.
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>

namespace tessel
{
struct TweenId
{
    std::uint32_t Index = 0;
    std::uint32_t Serial = 0; // 0 names no tween; serials are never reused

    friend bool operator==(const TweenId&, const TweenId&) = default;
    explicit operator bool() const { return Serial != 0; }
};

class Tween
{
public:
    Tween() = default;
    explicit Tween(TweenId id) : Id(id) {}

    // Ease::OutQuad unless set.
    Tween SetEase(Ease ease) const;
    // A custom mapping of time progress [0, 1] to value progress (an animation curve);
    // replaces the easing. It should map 0 to 0 and 1 to 1: the end value is exact anyway.
    Tween SetEaseCurve(std::function<float(float)> curve) const;
    // Seconds, on the tween's clock, before it reads its start value and starts moving.
    Tween SetDelay(float seconds) const;
    // Real time advances whatever the time scale; game time (the default) stops at scale 0.
    Tween SetRealTime(bool bRealTime = true) const;
    // Runs once when the tween reaches its end (or is killed with completion); never when
    // it is killed without completion or its target is destroyed. Replaces an earlier one.
    Tween OnComplete(std::function<void()> callback) const;

    // Waiting for its delay or running.
    bool IsActive() const;
    // Stops it: without completion the value stays where it is and no callback runs; with
    // completion the value jumps to its end and the callback runs (a sequence runs all of
    // its remaining items to their ends, in order).
    void Kill(bool bComplete = false) const;

    TweenId GetId() const { return Id; }
    friend bool operator==(const Tween&, const Tween&) = default;

private:
    TweenId Id;
};
} // namespace tessel
