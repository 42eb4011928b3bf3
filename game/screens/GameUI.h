#pragma once
// The in-game header (score, best score, bomb and doubler counters, settings and
// leaderboard buttons) and the game's panels. The game mode pushes every change of score
// and perk stock here; the header opens the panels for the game mode and, at game over,
// the game-over panel. Each time it is enabled the header strip slides in from above
// (anchored Y 413 back to its laid-out Y over 1 s of game time).
//
// The leaderboard button opens the game services' leaderboard (GameServicesController).
//
// Panels that are not part of the scene yet: the new-record reward panel, the perk panel
// and the revive panel. Until they are, the operations that need them do the safe thing:
// ShowWowPanel answers false, ShowBuyPanel logs and unfreezes the game (play never stays
// frozen behind a panel that is not there), and a game over goes straight to the game-over
// panel (also when a rewarded video is ready to offer a revive). Without an info or a
// settings panel, ShowInfoPanel and OnSettingsClick log and do nothing.
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/TextLabel.h"
#include "game/screens/GameOverPanel.h"
#include "game/screens/InfoPanel.h"
#include "game/screens/InfoPanelType.h"
#include "game/screens/PointsPopups.h"
#include "game/screens/RecordBanner.h"
#include "game/screens/SettingsPanel.h"
#include "game/core/AllSaveInfo.h"
#include "game/ui/SpriteRef.h"

#include <array>

namespace tessel::game
{
class GameMode;

class GameUI : public Component
{
public:
    Handle<SceneObject> HeaderObject; // the header strip that slides in; has a RectTransform
    Handle<tessel::game::InfoPanel> InfoPanel;
    Handle<tessel::game::SettingsPanel> SettingsPanel;
    Handle<tessel::game::GameOverPanel> GameOverPanel;
    Handle<tessel::game::PointsPopups> PointsPopups; // the "+N" over each merge
    Handle<tessel::game::RecordBanner> RecordBanner; // new best score, new largest cube
    Handle<TextLabel> CurrentScore; // "SCORE: " and the score
    Handle<TextLabel> BestScore;    // "BEST SCORE: " and the best score
    Handle<TextLabel> BombsText;
    Handle<TextLabel> DoublersText;
    std::array<SpriteRef, 2> PerksSprites; // 0 the bomb's picture, 1 the doubler's

    static constexpr float HeaderHiddenY = 413.0f; // anchored Y the header slides in from
    static constexpr float HeaderSlideSeconds = 1.0f; // game time
    static constexpr float ScorePunch = 1.05f;
    static constexpr float ScorePunchSeconds = 0.2f; // game time
    static constexpr float BestPunch = 0.25f; // added to the scale at the swing's peak
    static constexpr float BestPunchSeconds = 0.6f; // game time

    // Called by the game mode.
    void InitAll(const AllSaveInfo& info);
    // Writes both labels and punches the score label from scale 1.
    void SetScore(int score, int bestScore);
    // "SCORE: 0"; the best-score label stays.
    void Restart();
    void UpdateTexts(int doublers, int bombs);
    // The same as UpdateTexts: the kind of perk and where it came from (may be null) do
    // not change the display.
    void AnimateAdding(bool bIsBomb, const Transform* fromPoint, int doublers, int bombs);
    // Opens the new-record reward panel; false when it is already open (or absent), and
    // the game mode then does not freeze the game.
    bool ShowWowPanel(int pow, int maxPow);
    // Opens the perk-for-video panel; the game mode has frozen the game before the call.
    void ShowBuyPanel(bool bIsBomb);

    // The points of a merge, shown rising over the world point where it happened.
    void ShowMergePoints(int points, const glm::vec3& world);
    // The first time a game's score passes the best score the game began with.
    void CelebrateBestScore();
    // A new largest cube of the game, of power `pow`.
    void CelebrateLargest(int pow);

    // Called by panels and the ad coordinator: Show, then Init with `type`.
    void ShowInfoPanel(InfoPanelType type);
    // The game-over panel with the game mode's score.
    void InitGameOverUI();

    // Bound to the header's buttons. The settings panel: Init, then Show (nothing while it
    // is already open).
    void OnSettingsClick();
    void OnLeaderboardsClick();

    // The game mode's game-over event.
    void OnGameOver();

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
    void RemapReferences(const CloneMap& map) override;

private:
    void SlideHeaderIn();
    // Offers a revive for a rewarded video at game over.
    void ShowRevivePanel();

    Handle<tessel::game::GameMode> SubscribedMode; // the game mode whose event we follow
    float HeaderLayoutY = 0.0f;
    bool bHeaderLayoutKnown = false;
};
} // namespace tessel::game
