#pragma once
// What the layout tests of the game scene's UI share: the screens they lay it out on and
// the checks of where its parts end up.
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRaycast.h"
#include "engine/ui/UiRect.h"

#include <vector>

namespace tessel::test
{
struct ScreenCase
{
    const char* Name;
    int Width;
    int Height;
    PixelRect Safe; // empty: the whole screen
};

// Every graphic under `root`, `root`'s own included, in tree order.
inline void Graphics(const Transform& root, std::vector<Graphic*>& out)
{
    root.GetSceneObject().GetComponents<Graphic>(out);
    for (Transform* child : root.GetChildren())
    {
        Graphics(*child, out);
    }
}

// Whether `inner` lies within `outer`, give or take a hundredth of a point.
inline bool Inside(const UiRect& inner, const UiRect& outer)
{
    constexpr float Slack = 0.01f;
    return inner.Min.x >= outer.Min.x - Slack && inner.Min.y >= outer.Min.y - Slack &&
           inner.Max.x <= outer.Max.x + Slack && inner.Max.y <= outer.Max.y + Slack;
}

// Whether the top-most element at the centre of `button` belongs to it.
inline bool IsHitAtItsCentre(const Button& button)
{
    const Graphic* hit = UiRaycast(button.GetComponent<RectTransform>()->GetScreenRect().Center());
    return hit && (&hit->GetSceneObject() == &button.GetSceneObject() ||
                   hit->GetTransform().IsChildOf(button.GetTransform()));
}
} // namespace tessel::test
