#pragma once
// An axis-aligned rectangle by its corners (Min bottom-left, Max top-right, y up).
#include <glm/glm.hpp>

namespace tessel
{
struct UiRect
{
    glm::vec2 Min{0.0f};
    glm::vec2 Max{0.0f};

    static UiRect FromPositionSize(glm::vec2 position, glm::vec2 size) { return {position, position + size}; }

    glm::vec2 Size() const { return Max - Min; }
    float Width() const { return Max.x - Min.x; }
    float Height() const { return Max.y - Min.y; }
    glm::vec2 Center() const { return (Min + Max) * 0.5f; }
    // Min edges inside, max edges outside, so that touching rectangles never share a point.
    bool Contains(glm::vec2 point) const
    {
        return point.x >= Min.x && point.x < Max.x && point.y >= Min.y && point.y < Max.y;
    }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};
} // namespace tessel
