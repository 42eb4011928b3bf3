#pragma once
// The sprites UI images can name: a texture and the part of it to show. The table does
// not own the textures.
#include "engine/render/RenderDevice.h"

#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <unordered_map>

namespace tessel
{
struct Sprite
{
    GpuHandle Texture = 0;
    glm::vec2 UvMin{0.0f, 1.0f}; // texture coordinate at the image's bottom-left corner
    glm::vec2 UvMax{1.0f, 0.0f}; // and at its top-right corner (rows run from the top)
};

class SpriteTable
{
public:
    void Register(std::string name, const Sprite& sprite);
    void Remove(std::string_view name);
    // nullptr when no sprite has that name.
    const Sprite* Find(std::string_view name) const;
    int Count() const { return static_cast<int>(Sprites.size()); }

private:
    struct NameHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, Sprite, NameHash, std::equal_to<>> Sprites;
};
} // namespace tessel
