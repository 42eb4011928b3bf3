/*
 * Shows merge points with a fixed ring of popup objects, and prepares them at scene start by
 * drawing them almost transparent. Show projects the world point to the screen, turns it into an
 * anchored position and starts a rise and a fade. The warm-up and Show share each group's alpha:
 * the exact value WarmUpAlpha marks a popup that Show has not yet used.
 */
#include "game/screens/PointsPopups.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

#include <charconv>
#include <string_view>

namespace tessel::game
{
void PointsPopups::Show(int points, const glm::vec3& world)
{
    const Camera* camera = Cam.Get();
    if (Popups.empty() || !camera)
    {
        return;
    }
    // With three popups Next runs 0, 1, 2, 0, so a longer burst takes over the oldest one. The
    // turn is used up even if a check below returns early.
    const Popup& popup = Popups[Next];
    Next = (Next + 1) % Popups.size();
    CanvasGroup* group = popup.Group.Get();
    RectTransform* rect = group ? group->GetSceneObject().GetComponent<RectTransform>() : nullptr;
    const Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    if (!rect || !canvas || screen.z <= 0.0f)
    {
        return; // behind the camera: nothing to show it over
    }
    // Written into the labels' own strings, which keep their capacity: no allocation per merge.
    char digits[16];
    // The plus sign and the at most 11 characters of a 32-bit int fit in 16. No terminator is
    // written, so the view carries the length.
    digits[0] = '+';
    const auto end = std::to_chars(digits + 1, digits + sizeof(digits), points).ptr;
    const std::string_view text(digits, static_cast<std::size_t>(end - digits));
    for (const Handle<TextLabel>& label : {popup.Text, popup.Shadow})
    {
        if (TextLabel* target = label.Get())
        {
            target->Text.assign(text);
        }
    }

    // Anchored at the parent's lower left: the canvas point taken relative to that corner.
    const Transform* parent = rect->GetTransform().GetParent();
    const RectTransform* parentRect = parent ? parent->GetSceneObject().GetComponent<RectTransform>() : nullptr;
    const glm::vec2 corner = parentRect ? parentRect->GetCanvasRect().Min : glm::vec2(0.0f);
    // Canvas point (500, 800) with corner (100, 0) gives a start of (400, 870); the rise then ends
    // at y 1020.
    const glm::vec2 start = canvas->ScreenToCanvas(glm::vec2(screen)) - corner + glm::vec2(0.0f, StartLift);
    // A reused popup may still be moving or fading, and its old tweens would compete with the new
    // ones.
    Tweens::Kill(*rect);
    Tweens::Kill(*group);
    rect->AnchoredPosition = start;
    group->Alpha = 1.0f;
    group->GetSceneObject().SetActive(true);
    UiTweens::AnchorPosTo(*rect, start + glm::vec2(0.0f, Rise), RiseSeconds);
    UiTweens::FadeTo(*group, 0.0f, FadeSeconds).SetDelay(FadeDelaySeconds).SetEase(Ease::InQuad);
}

namespace
{
// Seen by the renderer, not by a person.
constexpr float WarmUpAlpha = 0.004f;
} // namespace

void PointsPopups::Start()
{
    for (const Popup& popup : Popups)
    {
        if (CanvasGroup* group = popup.Group.Get())
        {
            group->Alpha = WarmUpAlpha;
            group->GetSceneObject().SetActive(true);
        }
    }
    WarmFrames = 2; // this frame's drawing, then put away
}

void PointsPopups::Update()
{
    // The count goes from 2 to 1 on the first Update and to 0 on the second, which hides the
    // popups; afterwards this test fails at once.
    if (WarmFrames > 0 && --WarmFrames == 0)
    {
        for (const Popup& popup : Popups)
        {
            // Show sets alpha to 1, so a popup used during the warm-up is left alone.
            if (CanvasGroup* group = popup.Group.Get(); group && group->Alpha == WarmUpAlpha)
            {
                group->GetSceneObject().SetActive(false);
            }
        }
    }
}

void PointsPopups::RemapReferences(const CloneMap& map)
{
    map.Remap(Cam);
    for (Popup& popup : Popups)
    {
        map.Remap(popup.Group);
        map.Remap(popup.Text);
        map.Remap(popup.Shadow);
    }
}
} // namespace tessel::game
