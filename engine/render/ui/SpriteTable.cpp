/*
 * Keeps sprites in a hash map by name, where registering a name again replaces its sprite.
 */
#include "engine/render/ui/SpriteTable.h"

namespace tessel
{
void SpriteTable::Register(std::string name, const Sprite& sprite)
{
    Sprites.insert_or_assign(std::move(name), sprite);
}

void SpriteTable::Remove(std::string_view name)
{
    auto it = Sprites.find(name);
    if (it != Sprites.end())
    {
        Sprites.erase(it);
    }
}

// The pointer leads into the map: it survives other insertions but not the removal of its sprite.
const Sprite* SpriteTable::Find(std::string_view name) const
{
    auto it = Sprites.find(name);
    return it == Sprites.end() ? nullptr : &it->second;
}
} // namespace tessel
