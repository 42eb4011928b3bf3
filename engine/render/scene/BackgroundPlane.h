#pragma once
// The camera's background: a quad covering the whole view, drawn before everything else
// (no depth test, no depth write), unlit, with a colour per corner blended across it by
// the vertex colours. A top/bottom gradient sets both top corners and both bottom corners.
// The scene renderer draws the first live one; its corner colours may change any frame.
#include "engine/core/Component.h"
#include "engine/render/scene/Mesh.h"

#include <memory>

namespace tessel
{
class BackgroundPlane final : public Component
{
public:
    BackgroundPlane();
    // A copy has the same colours and a mesh of its own.
    BackgroundPlane(const BackgroundPlane& other);
    BackgroundPlane& operator=(const BackgroundPlane&) = delete;

    glm::vec4 TopLeftColor{0.36f, 0.55f, 0.80f, 1.0f};
    glm::vec4 TopRightColor{0.36f, 0.55f, 0.80f, 1.0f};
    glm::vec4 BottomLeftColor{0.12f, 0.20f, 0.36f, 1.0f};
    glm::vec4 BottomRightColor{0.12f, 0.20f, 0.36f, 1.0f};

    void SetGradient(const glm::vec4& top, const glm::vec4& bottom);

    // The quad in clip space (x, y in [-1, 1]) with the current corner colours.
    const std::shared_ptr<Mesh>& BuildMesh();

private:
    std::shared_ptr<Mesh> QuadMesh;
    glm::vec4 Built[4] = {};
};
} // namespace tessel
