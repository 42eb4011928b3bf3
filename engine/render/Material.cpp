/*
 * Stores colours by name, with a second copy of "_MainColor" kept in step with the map.
 */
#include "engine/render/Material.h"

namespace tessel
{
void Material::SetColor(std::string_view property, const glm::vec4& color)
{
    // No return here: GetColor and HasColor look only in the map, so it must get the value too.
    if (property == "_MainColor")
    {
        MainColor = color;
        bHasMainColor = true;
    }
    auto found = Colors.find(property);
    if (found != Colors.end())
    {
        found->second = color;
        return;
    }
    Colors.emplace(std::string(property), color);
}

glm::vec4 Material::GetColor(std::string_view property) const
{
    auto found = Colors.find(property);
    return found != Colors.end() ? found->second : glm::vec4(0.0f);
}

bool Material::HasColor(std::string_view property) const { return Colors.find(property) != Colors.end(); }
} // namespace tessel
