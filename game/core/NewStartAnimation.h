#pragma once
// The start of every new game: one of several designed layouts, picked at random, whose
// cubes are taken from the pool, listed in the registry and dropped into place one after
// another; when the last one has landed the stored callback runs once.
//
// Cube i of the layout starts its drop Delay * i seconds after the call and lands Duration
// seconds later (game time: a frozen game holds the drops).
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/tween/AnimationCurve.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace tessel::game
{
class AllCubes;
class CubeCollider;

struct StartCubeInfo
{
    glm::vec3 Pos{0.0f}; // local position under the cube parent
    std::int32_t Pow = 1;
};

struct StartCubesList
{
    std::vector<StartCubeInfo> CubesList; // in drop order
};

class NewStartAnimation : public tessel::Component
{
public:
    // The layouts to choose from; at least one, each with at least one cube.
    std::vector<StartCubesList> PositionsList;
    // Easing of each drop (time and value from 0 to 1).
    tessel::AnimationCurve Curve;
    // Local height every cube drops from.
    float FallTime = 0.0f;
    // Seconds of each drop.
    float Duration = 0.5f;
    // Seconds between the starts of two successive drops.
    float Delay = 0.1f;
    std::function<void()> OnCompleteCallback;

    // Places a random layout under `Parent`, lists it in `allCubes` and starts the drops;
    // `onComplete` replaces the stored callback.
    void SetNewStart(tessel::Transform& Parent, AllCubes& allCubes, std::function<void()> onComplete);

private:
    void OnComplete(CubeCollider& CC, bool bIsLast);
};
} // namespace tessel::game
