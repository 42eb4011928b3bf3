#include "game/core/Configs.h"

#include "engine/core/Log.h"

namespace tessel::game
{
glm::vec4 Configs::GetColor(int Pow) const
{
    const int count = static_cast<int>(ColorScheme.size());
    if (count == 0)
    {
        // A scene without a colour scheme: white keeps the numbers readable.
        Log::Error("Configs has no colour scheme", &GetSceneObject());
        return glm::vec4(1.0f);
    }
    if (Pow >= count)
    {
        Pow %= count;
    }
    else if (Pow < 0)
    {
        // No caller passes one; wrap it the same way rather than read outside the list.
        Pow = ((Pow % count) + count) % count;
    }
    return ColorScheme[static_cast<std::size_t>(Pow)];
}
} // namespace tessel::game
