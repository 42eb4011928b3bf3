#pragma once
// Draws a mesh at its object's transform with a material. The material's "_MainColor"
// (white when the material has none) is the base colour. GetMaterial() gives the
// renderer its own copy of the shared material on first use, so recolouring one object
// leaves every other user of the shared material as it was; GetSharedMaterial() is the
// shared one. Renderers of the same mesh and shading are drawn together in one instanced
// draw call by the scene renderer.
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/scene/Mesh.h"

#include <memory>

namespace tessel
{
enum class MeshShading : std::uint8_t
{
    Lit,   // directional light with a soft wrap term plus ambient
    Unlit, // the base colour times the mesh's vertex colours (when it has them)
    // Backdrops: drawn before everything else, without depth. Each vertex colour channel
    // (r, g, b, a) weighs one of the material's corner colours (MeshCornerColors); a
    // missing corner colour is the base colour. Never instanced, casts no shadow.
    CornerBlend
};

// Material properties read by MeshShading::CornerBlend, in channel order r, g, b, a.
namespace MeshCornerColors
{
inline constexpr const char* Names[4] = {"_TopLeftColor", "_TopRightColor", "_BottomLeftColor", "_BottomRightColor"};
} // namespace MeshCornerColors

class MeshRenderer final : public Component
{
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<tessel::Mesh> mesh, std::shared_ptr<Material> material);
    // A copy shares the mesh and the shared material; an own material is copied again.
    MeshRenderer(const MeshRenderer& other);
    MeshRenderer& operator=(const MeshRenderer&) = delete;

    bool bVisible = true;
    bool bCastsShadow = true;
    MeshShading Shading = MeshShading::Lit;

    const std::shared_ptr<tessel::Mesh>& GetMesh() const { return DrawnMesh; }
    void SetMesh(std::shared_ptr<tessel::Mesh> mesh) { DrawnMesh = std::move(mesh); }

    // The renderer's own material: a copy of the shared one made on first access (a new
    // empty material when there is no shared one).
    Material& GetMaterial();
    const std::shared_ptr<Material>& GetSharedMaterial() const { return SharedMaterial; }
    // Sets the shared material and drops the own copy.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    bool HasOwnMaterial() const { return OwnMaterial != nullptr; }
    // The material drawn: the own copy when there is one, else the shared one (may be null).
    const Material* GetDrawnMaterial() const;
    // The base colour drawn: the drawn material's "_MainColor", white without one.
    glm::vec4 GetDrawnColor() const;
    // The drawn material's colour `property`, or the base colour when it has none.
    glm::vec4 GetDrawnColor(std::string_view property) const;

private:
    std::shared_ptr<tessel::Mesh> DrawnMesh;
    std::shared_ptr<Material> SharedMaterial;
    std::shared_ptr<Material> OwnMaterial;
};
} // namespace tessel
