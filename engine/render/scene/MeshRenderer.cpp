/*
 * Chooses the material and colours a mesh is drawn with: an own copy, made the first time
 * GetMaterial() is called, takes precedence over the shared material, and the colour getters
 * follow that choice.
 */
#include "engine/render/scene/MeshRenderer.h"

namespace tessel
{
MeshRenderer::MeshRenderer(std::shared_ptr<tessel::Mesh> mesh, std::shared_ptr<Material> material)
    : DrawnMesh(std::move(mesh)), SharedMaterial(std::move(material))
{
}

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other), bVisible(other.bVisible), bCastsShadow(other.bCastsShadow), Shading(other.Shading),
      DrawnMesh(other.DrawnMesh), SharedMaterial(other.SharedMaterial),
      OwnMaterial(other.OwnMaterial ? std::make_shared<Material>(*other.OwnMaterial) : nullptr)
{
}

Material& MeshRenderer::GetMaterial()
{
    if (!OwnMaterial)
    {
        // The copy is a snapshot, so later edits to the shared material do not reach this
        // renderer.
        OwnMaterial = SharedMaterial ? std::make_shared<Material>(*SharedMaterial) : std::make_shared<Material>();
    }
    return *OwnMaterial;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material)
{
    SharedMaterial = std::move(material);
    // An own copy left here would still win in GetDrawnMaterial() and hide the new material.
    OwnMaterial.reset();
}

const Material* MeshRenderer::GetDrawnMaterial() const
{
    return OwnMaterial ? OwnMaterial.get() : SharedMaterial.get();
}

glm::vec4 MeshRenderer::GetDrawnColor() const
{
    const Material* material = GetDrawnMaterial();
    const glm::vec4* color = material ? material->GetMainColor() : nullptr;
    return color ? *color : glm::vec4(1.0f);
}
glm::vec4 MeshRenderer::GetDrawnColor(std::string_view property) const
{
    const Material* material = GetDrawnMaterial();
    if (material && material->HasColor(property))
    {
        return material->GetColor(property);
    }
    // Also reached with no material at all, which ends in white.
    return GetDrawnColor();
}
} // namespace tessel
