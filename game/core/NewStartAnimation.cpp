/*
 * Builds the opening cubes of a game. SetNewStart takes a cube from the pool for each entry of a
 * layout, registers it and raises it to the drop height. A delayed tween then lowers it, and
 * OnComplete hands it to physics and, for the last entry, runs the stored callback.
 */
#include "game/core/NewStartAnimation.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/AllCubes.h"
#include "game/core/CubeCollider.h"
#include "game/core/CustomUtils.h"

namespace tessel::game
{
void NewStartAnimation::SetNewStart(Transform& Parent, AllCubes& allCubes, std::function<void()> onComplete)
{
    if (PositionsList.empty())
    {
        Log::Error("NewStartAnimation has no layouts");
        return;
    }
    const int index = Random::Global().Range(0, static_cast<int>(PositionsList.size()));
    OnCompleteCallback = std::move(onComplete);
    const std::vector<StartCubeInfo>& layout = PositionsList[static_cast<std::size_t>(index)].CubesList;
    const Handle<NewStartAnimation> self(this);
    for (std::size_t i = 0; i < layout.size(); ++i)
    {
        const StartCubeInfo& info = layout[i];
        SceneObject* object = CustomUtils::GetCubeFromPool(&Parent, info.Pow);
        CubeCollider* cube = object ? object->GetComponent<CubeCollider>() : nullptr;
        if (!cube)
        {
            Log::Error("The cube pool gave no cube for the start layout");
            continue;
        }
        allCubes.Add(info.Pow, cube->GetTransform());
        cube->SetParamsForNewStart(info.Pos);
        Transform& transform = cube->GetTransform();
        // Only the height changes, so the cube falls straight down onto its layout position.
        glm::vec3 raised = info.Pos;
        raised.y = FallTime;
        transform.SetLocalPosition(raised);
        const bool bIsLast = i + 1 == layout.size();
        const Handle<CubeCollider> dropped(cube);
        // With the default 0.1 and 0.5, the third cube (i = 2) starts at 0.2 s and lands at 0.7 s.
        // The callbacks hold handles, because the component or the cube may be gone by then.
        Tweens::LocalMoveY(transform, info.Pos.y, Duration)
            .SetDelay(Delay * static_cast<float>(i))
            .SetEaseCurve([self](float t) { return self && !self->Curve.IsEmpty() ? self->Curve.Evaluate(t) : t; })
            .OnComplete([self, dropped, bIsLast] {
                if (self && dropped)
                {
                    self->OnComplete(*dropped.Get(), bIsLast);
                }
            });
    }
}

void NewStartAnimation::OnComplete(CubeCollider& CC, bool bIsLast)
{
    // Physics takes over only after the tween has ended; earlier, both would move the cube.
    CC.RB->SetKinematic(false);
    if (bIsLast && OnCompleteCallback)
    {
        OnCompleteCallback();
    }
}
} // namespace tessel::game
