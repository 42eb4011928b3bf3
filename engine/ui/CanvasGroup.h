#pragma once
// Settings for a whole UI subtree. Every enabled group on an object or its ancestors
// counts (a disabled group counts for nothing): alphas multiply, and interactable and
// blocks-raycasts are true only when every such group says true.
//   Alpha           multiplies the alpha of every graphic below (clamped to [0, 1]);
//   bInteractable   false makes every button below ignore clicks;
//   bBlocksRaycasts false lets pointer input pass through the subtree to what lies
//                   under it, as if its graphics were not there.
#include "engine/core/Component.h"

namespace tessel
{
class SceneObject;

class CanvasGroup final : public Component
{
public:
    float Alpha = 1.0f;
    bool bInteractable = true;
    bool bBlocksRaycasts = true;

    // The combined values for `object`, from the groups on it and on its ancestors.
    static float CombinedAlpha(const SceneObject& object);
    static bool IsInteractable(const SceneObject& object);
    static bool BlocksRaycasts(const SceneObject& object);
};
} // namespace tessel
