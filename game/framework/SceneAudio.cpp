/*
 * Cuts the type name out of a clip name by text alone, with no state kept.
 */
#include "game/framework/SceneAudio.h"

namespace tessel::game
{
std::string SceneAudio::TypeNameOf(std::string_view clipName)
{
    constexpr std::string_view Prefix = "S_";
    if (!clipName.starts_with(Prefix))
    {
        return {};
    }
    const std::string_view rest = clipName.substr(Prefix.size());
    const std::size_t underscore = rest.find('_');
    // "S_Hit_02" gives "Hit"; "S__Hit" gives "_Hit", since cutting there would leave nothing.
    if (underscore == std::string_view::npos || underscore == 0)
    {
        return std::string(rest);
    }
    return std::string(rest.substr(0, underscore));
}
} // namespace tessel::game
