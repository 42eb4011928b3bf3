/*
 * Each late update drops the points that have outlived Time and then, while emitting, records the
 * object's position if it has moved far enough. Building a ribbon turns the stored points, newest
 * first, into width and colour samples in Scratch and hands those to Ribbon::Build. It reads the
 * trail without expiring it, so the set of points is as of the last LateUpdate or Clear. Trail
 * stays in order of birth, which expiry relies on.
 */
#include "engine/render/scene/TrailRenderer.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace tessel
{
TrailRenderer::TrailRenderer() : StripMesh(std::make_shared<Mesh>(MeshData{}, true))
{
    // One less than ReservedPoints, because the head at the object goes only into Scratch.
    Trail.reserve(ReservedPoints - 1);
    Scratch.reserve(ReservedPoints);
    Ribbon::Reserve(StripMesh->EditData(), ReservedPoints);
}

TrailRenderer::TrailRenderer(const TrailRenderer& other)
    : Component(other), Time(other.Time), MinVertexDistance(other.MinVertexDistance), StartWidth(other.StartWidth),
      EndWidth(other.EndWidth), StartColor(other.StartColor), EndColor(other.EndColor), bEmitting(other.bEmitting),
      StripMesh(std::make_shared<Mesh>(MeshData{}, true))
{
    Trail.reserve(ReservedPoints - 1);
    Scratch.reserve(ReservedPoints);
    Ribbon::Reserve(StripMesh->EditData(), ReservedPoints);
}

void TrailRenderer::Clear() { Trail.clear(); }

void TrailRenderer::OnEnable() { Clear(); }

void TrailRenderer::Expire(double now)
{
    // Points are appended in time order, so the first one still young enough ends the expired run;
    // when there is none, the whole trail is erased.
    const auto alive = std::find_if(Trail.begin(), Trail.end(),
                                    [&](const TrailPoint& point) { return now - point.BirthTime < Time; });
    Trail.erase(Trail.begin(), alive);
}

void TrailRenderer::LateUpdate()
{
    const double now = tessel::Time::GetTimeAsDouble();
    Expire(now);
    if (!bEmitting)
    {
        return;
    }
    const glm::vec3 position = GetTransform().GetPosition();
    if (Trail.empty() || glm::distance(position, Trail.back().Position) > MinVertexDistance)
    {
        Trail.push_back(TrailPoint{position, now});
    }
}

const std::shared_ptr<Mesh>& TrailRenderer::BuildMesh(const glm::vec3& cameraPosition)
{
    BuildInto(StripMesh->EditData(), cameraPosition);
    StripMesh->MarkChanged();
    return StripMesh;
}

void TrailRenderer::BuildInto(MeshData& out, const glm::vec3& cameraPosition)
{
    const double now = tessel::Time::GetTimeAsDouble();
    // Keeps the division by life defined when Time is zero or negative.
    const float life = std::max(Time, 1e-4f);
    Scratch.clear();
    const auto add = [&](const glm::vec3& position, float age)
    {
        // With Time 0.4, a point 0.1 s old gets t = 0.25, and the default widths give 0.4 - 0.4 *
        // 0.25 = 0.3. The clamp covers a point that has passed Time since the last Expire.
        const float t = std::clamp(age / life, 0.0f, 1.0f);
        RibbonPoint point;
        point.Position = position;
        point.Width = StartWidth + (EndWidth - StartWidth) * t;
        point.Color = StartColor + (EndColor - StartColor) * t;
        Scratch.push_back(point);
    };
    // Newest first: the head at the object, then back through the points.
    if (bEmitting)
    {
        add(GetTransform().GetPosition(), 0.0f);
    }
    for (auto it = Trail.rbegin(); it != Trail.rend(); ++it)
    {
        add(it->Position, static_cast<float>(now - it->BirthTime));
    }
    Ribbon::Build(out, Scratch, cameraPosition, true);
}
} // namespace tessel
