#pragma once
// The leaderboard screen of the desktop game services: a dialog over the game listing the
// best numbers of the leaderboard with their dates, best first, the signed-in player's
// best marked (and shown below the list with its rank when it is not among them). It
// freezes the game from the start of its opening to the end of its close, like the
// settings panel, and closes by its close button or the back key (Escape).
//
// LeaderboardScreen, on an object that stays active, is what the game services draw their
// page with (sdk::GameServices::SetLeaderboardScreen) while it is enabled.
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/ui/SmallPopUpPanel.h"
#include "sdk/gameservices/IGameServicesClient.h"

#include <vector>

namespace tessel::game
{
class LeaderboardPanel : public SmallPopUpPanel
{
public:
    // One line of the list; set in the scene.
    struct Row
    {
        Handle<SceneObject> Root;
        Handle<TextLabel> Rank;
        Handle<TextLabel> Score;
        Handle<TextLabel> Date;
        Handle<Image> Highlight; // shown behind the player's best
    };

    std::vector<Row> Rows;          // as many lines as the page shows at most
    Handle<TextLabel> PlayerName;   // who is signed in
    Handle<SceneObject> EmptyText;  // "No games yet", shown for an empty leaderboard
    Row PlayerBest;                 // the player's best when it is not in the list

    // Fills the lines from `page`; lines past its entries are hidden.
    void Init(const sdk::LeaderboardPage& page);

    // "1.", the number in decimal, and the date as yyyy-MM-dd.
    static void Fill(const Row& row, const sdk::LeaderboardEntry& entry);

    void Update() override;
    void RemapReferences(const CloneMap& map) override;
    bool FreezesGame() const override { return true; }

protected:
    void OnShowStart() override;
    void OnCloseFinish() override;
};

class LeaderboardScreen : public Component, public sdk::ILeaderboardScreen
{
public:
    Handle<LeaderboardPanel> Panel;

    // Init, then Show, of the panel.
    void ShowLeaderboard(const sdk::LeaderboardPage& page) override;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void RemapReferences(const CloneMap& map) override;
};
} // namespace tessel::game
