/*
 * Gives the text forms of a pool's configuration and builds the shared template lists that pools
 * hold.
 */
#include "game/framework/Pool.h"

#include <fmt/format.h>

namespace tessel::game
{
std::string_view ToString(ResizePolicy policy)
{
    switch (policy)
    {
    case ResizePolicy::LIMIT: return "LIMIT";
    case ResizePolicy::REUSE: return "REUSE";
    case ResizePolicy::GROW: return "GROW";
    }
    // Reached only by a value outside the enumerators, such as an integer cast to ResizePolicy.
    return "?";
}

std::string Pool::ToString() const
{
    return fmt::format("Pool '{0}' Size: {1} Resize: {2}", Tag, Size, game::ToString(Resize));
}

std::shared_ptr<PrefabList> MakePrefabList(std::initializer_list<tessel::Handle<tessel::SceneObject>> prefabs)
{
    return std::make_shared<PrefabList>(prefabs);
}
} // namespace tessel::game
