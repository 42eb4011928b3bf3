#pragma once
// A ribbon behind a moving object. While emitting, a point is left behind whenever the
// object has moved more than `MinVertexDistance` from the last one; each point lives
// `Time` seconds of game time. The ribbon runs from the object's current position
// (width StartWidth, colour StartColor) back through the points, each point's width and
// colour going towards EndWidth / EndColor with its age. It faces the camera, is unlit
// and alpha blended. Enabling the trail clears it, so a reused object does not draw a
// streak from where it was before.
#include "engine/core/Component.h"
#include "engine/render/scene/Mesh.h"
#include "engine/render/scene/Ribbon.h"

#include <memory>
#include <vector>

namespace tessel
{
class TrailRenderer final : public Component
{
public:
    TrailRenderer();
    // A copy has the same settings, no points and a mesh of its own.
    TrailRenderer(const TrailRenderer& other);
    TrailRenderer& operator=(const TrailRenderer&) = delete;

    // Points a trail has room for before it allocates, the head at the object included;
    // meshes built from trails reserve as much.
    static constexpr std::size_t ReservedPoints = 33;

    // Seconds of game time each point lives.
    float Time = 0.4f;
    float MinVertexDistance = 0.1f;
    float StartWidth = 0.4f;
    float EndWidth = 0.0f;
    glm::vec4 StartColor{1.0f, 1.0f, 1.0f, 0.8f};
    glm::vec4 EndColor{1.0f, 1.0f, 1.0f, 0.0f};
    // While false no points are added; the existing ones still age and expire.
    bool bEmitting = true;

    void Clear();
    int GetPointCount() const { return static_cast<int>(Trail.size()); }
    glm::vec3 GetPoint(int index) const { return Trail.at(static_cast<std::size_t>(index)).Position; }

    void OnEnable() override;
    void LateUpdate() override;

    // Rewrites the ribbon for a camera at `cameraPosition` and returns its mesh (empty
    // when there is nothing to draw).
    const std::shared_ptr<Mesh>& BuildMesh(const glm::vec3& cameraPosition);
    // Writes the same ribbon into `out` (reusing its capacity) and leaves the own mesh
    // alone: the scene renderer draws trails through a few meshes of its own, so that
    // pooled objects with trails do not each need a buffer on the device.
    void BuildInto(MeshData& out, const glm::vec3& cameraPosition);

private:
    struct TrailPoint
    {
        glm::vec3 Position{0.0f};
        double BirthTime = 0.0;
    };
    void Expire(double now);

    std::vector<TrailPoint> Trail; // oldest first
    std::shared_ptr<Mesh> StripMesh;
    std::vector<RibbonPoint> Scratch;
};
} // namespace tessel
