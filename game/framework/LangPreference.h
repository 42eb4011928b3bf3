#pragma once
// The chosen language as a preference ("Lang"), for the localisation below the session
// layer; the session's Persistence answers with the same entry.
#include "game/framework/Lang.h"

namespace tessel::game
{
struct LangPreference
{
    // True when "Lang" exists.
    static bool IsSaved();
    // "Lang", default en; a stored number that names no language reads as en.
    static Lang Get();
    static void Set(Lang value);
};
} // namespace tessel::game
