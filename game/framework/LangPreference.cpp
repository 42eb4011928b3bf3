#include "game/framework/LangPreference.h"

#include "engine/prefs/Prefs.h"
#include "game/framework/Constants.h"

#include <cassert>
#include <cstdint>

namespace tessel::game
{
bool LangPreference::IsSaved() { return Prefs::HasKey(Constants::UserPrefKeys::Lang); }

Lang LangPreference::Get()
{
    const std::int32_t value = Prefs::GetInt(Constants::UserPrefKeys::Lang, static_cast<std::int32_t>(Lang::en));
    // The entry is outside input; a number past the list would index the language table.
    if (value < 0 || value >= static_cast<std::int32_t>(Lang::NUM))
    {
        return Lang::en;
    }
    return static_cast<Lang>(value);
}

void LangPreference::Set(Lang value)
{
    assert(value >= Lang::en && value < Lang::NUM);
    Prefs::SetInt(Constants::UserPrefKeys::Lang, static_cast<std::int32_t>(value));
}
} // namespace tessel::game
