#pragma once
// A material as the game sees it: a name and named colour properties ("_MainColor").
// Shared between the objects that use it (held by std::shared_ptr); changing a colour
// changes it for all of them.
#include "engine/core/StringHash.h"

#include <glm/glm.hpp>

#include <string>
#include <string_view>

namespace tessel
{
class Material
{
public:
    Material() = default;
    explicit Material(std::string name) : Name(std::move(name)) {}

    const std::string& GetName() const { return Name; }
    void SetName(std::string name) { Name = std::move(name); }

    // Adds the property or replaces its value.
    void SetColor(std::string_view property, const glm::vec4& color);
    // The property's value; transparent black (0, 0, 0, 0) when the material has no such property.
    glm::vec4 GetColor(std::string_view property) const;
    bool HasColor(std::string_view property) const;
    // "_MainColor", or nullptr when the material has none: renderers read it for every
    // object in every frame, so it is kept beside the map as well.
    const glm::vec4* GetMainColor() const { return bHasMainColor ? &MainColor : nullptr; }

private:
    std::string Name;
    StringMap<glm::vec4> Colors;
    glm::vec4 MainColor{0.0f};
    bool bHasMainColor = false;
};
} // namespace tessel
