#pragma once
// The local wall-clock time of the device, for stored time stamps and "how long since"
// rules. Tests replace it with their own clock so that nothing depends on the real time.
#include "engine/core/DateTime.h"

#include <functional>

namespace tessel
{
class WallClock
{
public:
    // The current local time, or the override's answer while one is set.
    static DateTime Now();
    // The system's local time, whatever override is set; safe on any thread.
    static DateTime SystemNow();

    // Every Now() asks `clock` until ResetOverride(); an empty function resets.
    static void SetOverride(std::function<DateTime()> clock);
    static void ResetOverride();

    // Sets a fixed time for its lifetime and restores the previous clock afterwards.
    class ScopedOverride
    {
    public:
        explicit ScopedOverride(DateTime fixedTime);
        ~ScopedOverride();
        ScopedOverride(const ScopedOverride&) = delete;
        ScopedOverride& operator=(const ScopedOverride&) = delete;

        void Set(DateTime fixedTime);
        void AdvanceMinutes(int minutes) { Set(Fixed.AddMinutes(minutes)); }

    private:
        std::function<DateTime()> Previous;
        DateTime Fixed;
    };
};
} // namespace tessel
