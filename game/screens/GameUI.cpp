#include "game/screens/GameUI.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/ads/Ads.h"
#include "game/core/GameMode.h"
#include "game/platform/GameServicesController.h"
#include "game/session/GameInst.h"

#include <charconv>
#include <string>
#include <string_view>

namespace tessel::game
{
namespace
{
// The anchored height alone, so that the slide leaves the header's x to its layout.
struct AnchoredYProperty
{
    using TargetType = RectTransform;
    using ValueType = float;
    static float Get(const RectTransform& rect) { return rect.AnchoredPosition.y; }
    static void Set(RectTransform& rect, float y) { rect.AnchoredPosition.y = y; }
};

void SetText(const Handle<TextLabel>& label, std::string text)
{
    if (TextLabel* target = label.Get())
    {
        target->Text = std::move(text);
    }
}

// Writes `prefix` and the decimal `value` into the label's own string: scores change on
// every merge, and the string keeps its capacity, so that this allocates nothing once
// the label has held a text this long.
void SetNumberText(TextLabel& label, std::string_view prefix, int value)
{
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof(digits), value);
    constexpr std::size_t RoomForScores = 32;
    label.Text.reserve(RoomForScores);
    label.Text.assign(prefix).append(digits, result.ptr);
}
} // namespace

void GameUI::InitAll(const AllSaveInfo& info)
{
    SetScore(info.Score, info.BestScore);
    UpdateTexts(info.UserDoublers, info.UserBombs);
}

void GameUI::SetScore(int score, int bestScore)
{
    if (TextLabel* label = CurrentScore.Get())
    {
        SetNumberText(*label, "SCORE: ", score);
        // Merges come in quick series: each punch starts again from the rest scale, never
        // from wherever the previous one had swung to.
        Transform& transform = label->GetTransform();
        Tweens::Kill(transform);
        transform.SetLocalScale(glm::vec3(1.0f));
        Tweens::PunchScale(transform, glm::vec3(ScorePunch), ScorePunchSeconds, 1, 1.0f);
    }
    if (TextLabel* best = BestScore.Get())
    {
        SetNumberText(*best, "BEST SCORE: ", bestScore);
    }
}

void GameUI::Restart() { SetText(CurrentScore, "SCORE: 0"); }

void GameUI::UpdateTexts(int doublers, int bombs)
{
    SetText(DoublersText, std::to_string(doublers));
    SetText(BombsText, std::to_string(bombs));
}

void GameUI::AnimateAdding(bool bIsBomb, const Transform* fromPoint, int doublers, int bombs)
{
    (void)bIsBomb;
    (void)fromPoint;
    UpdateTexts(doublers, bombs);
}

bool GameUI::ShowWowPanel(int pow, int maxPow)
{
    (void)pow;
    (void)maxPow;
    // No reward panel in the scene yet: nothing opens, so the game mode must not freeze.
    return false;
}

void GameUI::ShowBuyPanel(bool bIsBomb)
{
    (void)bIsBomb;
    Log::Info("GameUI: no perk panel in the scene; the game goes on", this);
    // The game mode froze the game to open the panel; with no panel nothing would ever
    // close it and unfreeze the game.
    if (GameMode::Exist())
    {
        GameMode::I()->FreezeGame(false);
    }
}

void GameUI::ShowMergePoints(int points, const glm::vec3& world)
{
    if (game::PointsPopups* popups = PointsPopups.Get())
    {
        popups->Show(points, world);
    }
}

void GameUI::CelebrateBestScore()
{
    if (game::RecordBanner* banner = RecordBanner.Get())
    {
        banner->ShowBestScore();
    }
    if (TextLabel* best = BestScore.Get())
    {
        Transform& transform = best->GetTransform();
        Tweens::Kill(transform);
        transform.SetLocalScale(glm::vec3(1.0f));
        Tweens::PunchScale(transform, glm::vec3(BestPunch), BestPunchSeconds, 2, 1.0f);
    }
}

void GameUI::CelebrateLargest(int pow)
{
    if (game::RecordBanner* banner = RecordBanner.Get())
    {
        banner->ShowLargest(pow);
    }
}

void GameUI::ShowInfoPanel(InfoPanelType type)
{
    game::InfoPanel* panel = InfoPanel.Get();
    if (!panel)
    {
        Log::Info("GameUI: no info panel in the scene", this);
        return;
    }
    panel->Show();
    panel->Init(type);
}

void GameUI::InitGameOverUI()
{
    game::GameOverPanel* panel = GameOverPanel.Get();
    if (!panel)
    {
        Log::Error("GameUI: no game-over panel in the scene", this);
        return;
    }
    const GameMode* mode = GameMode::Exist() ? GameMode::I() : nullptr;
    panel->Init(mode ? mode->Score() : 0);
    panel->SetRecords(mode ? mode->BestScore() : 0, mode ? mode->MaxPow() : 1);
    panel->Show();
}

void GameUI::OnSettingsClick()
{
    game::SettingsPanel* panel = SettingsPanel.Get();
    if (!panel)
    {
        Log::Info("GameUI: no settings panel in the scene", this);
        return;
    }
    // Init while the panel is open would change its switches under an animation that has
    // not let the player see them; the Show would be refused anyway.
    if (panel->IsPanelShown)
    {
        return;
    }
    panel->Init();
    panel->Show();
}

void GameUI::OnLeaderboardsClick() { GameServicesController::ShowLeaderBoard(); }

void GameUI::OnGameOver()
{
    if (!GameInst::Exist())
    {
        return;
    }
    const game::Ads* ads = GameInst::I()->Ads.Get();
    if (ads && ads->HasLoadedAd(true))
    {
        ShowRevivePanel();
        return;
    }
    InitGameOverUI();
}

void GameUI::ShowRevivePanel()
{
    // No revive panel in the scene yet: the game-over panel leads to the next game.
    InitGameOverUI();
}

void GameUI::OnEnable() { SlideHeaderIn(); }

void GameUI::SlideHeaderIn()
{
    SceneObject* header = HeaderObject.Get();
    RectTransform* rect = header ? header->GetComponent<RectTransform>() : nullptr;
    if (!rect)
    {
        return;
    }
    if (!bHeaderLayoutKnown)
    {
        // Read once: an enable during a slide would otherwise take the header's position
        // in mid-flight for its layout.
        HeaderLayoutY = rect->AnchoredPosition.y;
        bHeaderLayoutKnown = true;
    }
    Tweens::Kill(*rect);
    rect->AnchoredPosition.y = HeaderHiddenY;
    Tweens::To<AnchoredYProperty>(*rect, HeaderLayoutY, HeaderSlideSeconds);
}

void GameUI::Start()
{
    if (!GameMode::Exist())
    {
        Log::Warning("GameUI: no game mode; game over will not be shown", this);
        return;
    }
    GameMode* mode = GameMode::I();
    mode->OnGameOverEvent.Subscribe(this, &GameUI::OnGameOver);
    SubscribedMode = mode;
}

void GameUI::OnDestroy()
{
    if (GameMode* mode = SubscribedMode.Get())
    {
        mode->OnGameOverEvent.Unsubscribe(this, &GameUI::OnGameOver);
    }
    if (TextLabel* label = CurrentScore.Get())
    {
        Tweens::Kill(label->GetTransform());
    }
    if (TextLabel* label = BestScore.Get())
    {
        Tweens::Kill(label->GetTransform());
    }
}

void GameUI::RemapReferences(const CloneMap& map)
{
    map.Remap(HeaderObject);
    map.Remap(InfoPanel);
    map.Remap(SettingsPanel);
    map.Remap(GameOverPanel);
    map.Remap(PointsPopups);
    map.Remap(RecordBanner);
    map.Remap(CurrentScore);
    map.Remap(BestScore);
    map.Remap(BombsText);
    map.Remap(DoublersText);
}
} // namespace tessel::game
