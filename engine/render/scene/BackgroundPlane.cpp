/*
 * Keeps a four-corner quad whose vertex colours follow the plane's corner colours. BuildMesh
 * compares those colours with the ones last written and touches the mesh only on a difference, so
 * an unchanged background causes no new upload.
 */
#include "engine/render/scene/BackgroundPlane.h"

namespace tessel
{
namespace
{
std::shared_ptr<Mesh> MakeQuad()
{
    MeshData data;
    data.Layout.bColor = true;
    // Seven floats per vertex, three for position and four for colour. Zero filling leaves z at 0
    // and the colours for BuildMesh to write.
    data.Vertices.assign(4 * 7, 0.0f);
    const float corners[4][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    for (int i = 0; i < 4; ++i)
    {
        data.Vertices[static_cast<std::size_t>(i * 7)] = corners[i][0];
        data.Vertices[static_cast<std::size_t>(i * 7 + 1)] = corners[i][1];
    }
    // Drawn without culling; the order only has to cover the quad.
    data.Indices = {0, 1, 2, 1, 3, 2};
    return std::make_shared<Mesh>(std::move(data), true);
}
} // namespace

BackgroundPlane::BackgroundPlane() : QuadMesh(MakeQuad()) {}

// Built is not copied and starts at zero, matching the new quad's unwritten colours.
BackgroundPlane::BackgroundPlane(const BackgroundPlane& other)
    : Component(other), TopLeftColor(other.TopLeftColor), TopRightColor(other.TopRightColor),
      BottomLeftColor(other.BottomLeftColor), BottomRightColor(other.BottomRightColor), QuadMesh(MakeQuad())
{
}

void BackgroundPlane::SetGradient(const glm::vec4& top, const glm::vec4& bottom)
{
    TopLeftColor = TopRightColor = top;
    BottomLeftColor = BottomRightColor = bottom;
}

const std::shared_ptr<Mesh>& BackgroundPlane::BuildMesh()
{
    // Same order as the corners in MakeQuad: top left, top right, bottom left, bottom right.
    const glm::vec4 colors[4] = {TopLeftColor, TopRightColor, BottomLeftColor, BottomRightColor};
    bool bChanged = false;
    for (int i = 0; i < 4; ++i)
    {
        if (colors[i] != Built[i])
        {
            bChanged = true;
            Built[i] = colors[i];
        }
    }
    // The version test also lets a mesh at version 1 through when its colours equal the zeros in
    // Built.
    if (bChanged || QuadMesh->GetVersion() == 1)
    {
        std::vector<float>& vertices = QuadMesh->EditData().Vertices;
        for (std::size_t i = 0; i < 4; ++i)
        {
            for (std::size_t c = 0; c < 4; ++c)
            {
                vertices[i * 7 + 3 + c] = colors[i][static_cast<glm::length_t>(c)];
            }
        }
        QuadMesh->MarkChanged();
    }
    return QuadMesh;
}
} // namespace tessel
