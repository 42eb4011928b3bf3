#pragma once
// Builds the in-game header and the game-over panel of the game scene, laid out for the
// 1080 x 1920 reference canvas inside its safe area (and legible down to 540 x 960):
//
//   header (slides in from above)   settings (cog)   SCORE / BEST SCORE   leaderboard (trophy)
//                                   bomb + counter                       doubler + counter
//   popups container ("PopupsContainer") over the header, holding the inactive game-over
//   panel: a dimming background, and a card with the title, the final score and a
//   play-again button wired to GameOverPanel::OnGameOverClick; then the settings, info
//   and rate-us dialogs, and the inactive revive, reward and perk-for-video panels
//   (RevivePanelBuilder.h, WowPanelBuilder.h, BuyPerksPanelBuilder.h), set on the header.
//   The back key and M are the header's keys (PanelKeys).
//
// Every button squashes while pressed and springs back on release (ButtonAnimation) and
// clicks (ButtonClickSound, through the sound manager when one runs).
//
// Every layout value lives in the .cpp. The settings and leaderboard buttons are wired to
// the header's handlers; the bomb and doubler buttons are returned for the scene to wire to
// the game mode (GameMode::OnPerkClick(true) and (false)).
namespace tessel
{
class Button;
class Scene;
class Transform;
} // namespace tessel

namespace tessel::game
{
class GameOverPanel;
class GameUI;
class InfoPanel;
class RateUsPanel;
class SettingsPanel;
class UILoaderBetween;

struct GameUiParts
{
    GameUI* Ui = nullptr;
    Button* BombButton = nullptr;
    Button* DoublerButton = nullptr;
    Button* SettingsButton = nullptr;    // already calls GameUI::OnSettingsClick
    Button* LeaderboardButton = nullptr; // already calls GameUI::OnLeaderboardsClick
    GameOverPanel* GameOver = nullptr;
    SettingsPanel* Settings = nullptr; // SettingsPanelBuilder.h
    InfoPanel* Info = nullptr;         // InfoPanelBuilder.h
    RateUsPanel* RateUs = nullptr;
    UILoaderBetween* Loader = nullptr; // the loading overlay, inactive
    // Parent for the game's other popups, drawn over the header; tagged "PopupsContainer".
    Transform* Popups = nullptr;
};

// Builds under `safeArea` (the main canvas's safe-area rect, which has a RectTransform),
// with objects of `scene`. Meant for a scene builder: the objects wake once it returns.
GameUiParts BuildGameUi(Scene& scene, Transform& safeArea);
} // namespace tessel::game
