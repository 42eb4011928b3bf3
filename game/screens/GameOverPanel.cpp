/*
 * Fills in the results of a finished game and replaces the base popup's opening with two timed
 * fades. The labels are written first and the panel shown after; OnShowStart then starts the
 * darkening and the content fade together. The finisher attached to the content fade ends the
 * opening.
 */
#include "game/screens/GameOverPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UiTweens.h"
#include "game/core/Configs.h"
#include "game/core/GameMode.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace tessel::game
{
void GameOverPanel::Init(int score)
{
    if (TextLabel* label = ScoreText.Get())
    {
        label->Text = std::to_string(score);
    }
}

void GameOverPanel::SetRecords(int bestScore, int maxPow)
{
    if (TextLabel* label = BestText.Get())
    {
        label->Text = std::to_string(bestScore);
    }
    // The clamp protects both uses below: the shift stays within 1 to 30 and the colour index
    // never falls under 0. A power of 11 shows 1 << 11 = 2048 in colour 10; a power of 0 counts as
    // 1 and shows 2.
    const int pow = std::clamp(maxPow, 1, 30);
    if (TextLabel* label = LargestText.Get())
    {
        label->Text = std::to_string(std::int64_t{1} << pow);
    }
    if (Image* tile = LargestTile.Get(); tile && Configs::Exist())
    {
        tile->Color = Configs::I()->GetColor(pow - 1);
    }
}

void GameOverPanel::OnGameOverClick()
{
    if (GameMode::Exist())
    {
        GameMode::I()->Restart();
    }
    Close();
}

void GameOverPanel::RemapReferences(const CloneMap& map)
{
    BigPopupPanel::RemapReferences(map);
    map.Remap(ScoreText);
    map.Remap(BestText);
    map.Remap(LargestText);
    map.Remap(LargestTile);
}

void GameOverPanel::OnShowStart()
{
    BeginOpening();
    if (RectTransform* rect = ScalableRect.Get())
    {
        // Full size at once: this opening has no scale animation that would bring it there.
        rect->GetTransform().SetLocalScale(glm::vec3(1.0f));
    }
    if (CanvasGroup* group = InnerCGroup.Get())
    {
        group->Alpha = 0.0f;
        // The finisher belongs to this fade because it ends last, at 1.2 + 0.5 = 1.7 s, while the
        // background is done at 1.1 s.
        UiTweens::FadeTo(*group, 1.0f, ContentFadeSeconds)
            .SetDelay(ContentDelaySeconds)
            .SetRealTime()
            .OnComplete(ShowFinisher());
    }
    else
    {
        // Without content the fade cannot end the opening; end it when the fade would have.
        CallLater(ContentDelaySeconds + ContentFadeSeconds, true, ShowFinisher());
    }
    if (Image* background = Background.Get())
    {
        background->Color.a = 0.0f;
        UiTweens::FadeTo(*background, ShownBackgroundAlpha, BackgroundFadeSeconds)
            .SetDelay(BackgroundDelaySeconds)
            .SetEase(Ease::InSine)
            .SetRealTime();
    }
}

void GameOverPanel::OnShowFinish()
{
    BigPopupPanel::OnShowFinish();
    if (GameMode::Exist())
    {
        GameMode::I()->SetTouchControlEnabled(false);
    }
}
} // namespace tessel::game
