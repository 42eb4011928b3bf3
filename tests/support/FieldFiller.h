#pragma once
// Lays a busy field for the steady-play test and the game-frame benchmark: cubes from the
// pool on a grid of free spots in the far part of the lane, dynamic, listed in the
// registry, with powers 1 to 6 none equal to a cube close by, so that the field is full
// but does not merge away by itself.
#include "engine/core/Random.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace tessel::game
{
class AllCubes;
}

namespace tessel::test
{
class FieldFiller
{
public:
    explicit FieldFiller(std::uint64_t seed) : Pows(seed) {}

    // Tops the field up to `target` cubes on up to `layers` layers of the grid; false when
    // the pool gave no cube.
    bool Fill(game::AllCubes& registry, int target, int layers);

    // Listed cubes lying on the field (beyond the launch line, not dropping out).
    static int CubesOnField(const game::AllCubes& registry);

private:
    int PowUnlikeNeighbours(const game::AllCubes& registry, const glm::vec3& spot);
    static bool IsTaken(const game::AllCubes& registry, const glm::vec3& spot);

    Random Pows;
};
} // namespace tessel::test
