/*
 * Drives a single banner shared by two announcements: each sets the title and tile, then Play
 * restarts the pop-in, hold and fade-out. A new announcement replaces the one on screen instead of
 * waiting for it. Start and Update draw the banner nearly invisible for a moment and then put it
 * away, unless Play has taken it over meanwhile.
 */
#include "game/screens/RecordBanner.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/core/Configs.h"

#include <cstdint>
#include <string>

namespace tessel::game
{
void RecordBanner::SetTitle(const char* text, bool bWithTile)
{
    if (TextLabel* title = Title.Get())
    {
        title->Text = text;
        if (RectTransform* rect = title->GetSceneObject().GetComponent<RectTransform>())
        {
            // The same label serves both announcements, so its x is set each time: shifted left
            // beside the tile, or back to 0 without one.
            rect->AnchoredPosition.x = bWithTile ? -TitleShiftForTile : 0.0f;
        }
    }
    if (Image* tile = Tile.Get())
    {
        tile->GetSceneObject().SetActive(bWithTile);
    }
}

void RecordBanner::ShowBestScore()
{
    SetTitle("NEW BEST SCORE!", false);
    Play();
}

void RecordBanner::ShowLargest(int pow)
{
    // Powers outside the range leave the banner untouched. The upper limit gives 1 << 30 =
    // 1073741824.
    if (pow < CelebratedPowMin || pow > 30)
    {
        return;
    }
    SetTitle("NEW LARGEST", true);
    if (Image* tile = Tile.Get(); tile && Configs::Exist())
    {
        tile->Color = Configs::I()->GetColor(pow - 1);
    }
    if (TextLabel* text = TileText.Get())
    {
        text->Text = std::to_string(std::int64_t{1} << pow);
    }
    Play();
}

void RecordBanner::Play()
{
    CanvasGroup* group = Group.Get();
    if (!group)
    {
        return;
    }
    Transform& transform = group->GetTransform();
    // The fade runs on the group and the scaling on its transform, so each is stopped separately.
    // An old fade left running would reach its end and hide the new announcement.
    Tweens::Kill(*group);
    Tweens::Kill(transform);
    group->GetSceneObject().SetActive(true);
    group->Alpha = 1.0f;
    transform.SetLocalScale(glm::vec3(0.6f));
    Tweens::ScaleTo(transform, glm::vec3(1.0f), InSeconds).SetEase(Ease::OutBack).SetRealTime();
    // The delay counts from the start of Play, so it has to include the pop-in as well as the
    // hold.
    UiTweens::FadeTo(*group, 0.0f, OutSeconds)
        .SetDelay(InSeconds + HoldSeconds)
        .SetRealTime()
        .OnComplete([this] {
            if (CanvasGroup* shown = Group.Get())
            {
                shown->GetSceneObject().SetActive(false);
            }
        });
}

namespace
{
constexpr float WarmUpAlpha = 0.004f;
} // namespace

void RecordBanner::Start()
{
    if (CanvasGroup* group = Group.Get())
    {
        group->Alpha = WarmUpAlpha;
        group->GetSceneObject().SetActive(true);
    }
    WarmFrames = 2;
}

void RecordBanner::Update()
{
    if (WarmFrames > 0 && --WarmFrames == 0)
    {
        // Play sets alpha to 1, so an announcement made during the warm-up no longer matches and
        // stays visible.
        if (CanvasGroup* group = Group.Get(); group && group->Alpha == WarmUpAlpha)
        {
            group->GetSceneObject().SetActive(false);
        }
    }
}

void RecordBanner::RemapReferences(const CloneMap& map)
{
    map.Remap(Group);
    map.Remap(Title);
    map.Remap(Tile);
    map.Remap(TileText);
}
} // namespace tessel::game
