/*
 * Gives each touch phase a readable name as a string literal, which the caller need not free.
 */
#include "engine/input/Touch.h"

namespace tessel
{
const char* ToString(TouchPhase phase)
{
    switch (phase)
    {
    case TouchPhase::Began:
        return "Began";
    case TouchPhase::Moved:
        return "Moved";
    case TouchPhase::Stationary:
        return "Stationary";
    case TouchPhase::Ended:
        return "Ended";
    case TouchPhase::Cancelled:
        return "Cancelled";
    }
    // Reached only by values outside the enumerators.
    return "?";
}
} // namespace tessel
