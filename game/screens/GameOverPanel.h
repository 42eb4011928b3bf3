#pragma once
// The game-over screen: the final score, the best score and the largest cube of the game
// beside it, and a play-again button. Its opening replaces the
// big popup's: no punch; the screen darkens (background 0 to 0.9, from 0.6 s to 1.1 s,
// InSine), then the content fades in from 1.2 s to 1.7 s, all in real time, and input
// reaches the content only at 1.7 s, when the game's touch control is turned off. It closes
// like every popup and is deactivated afterwards.
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/ui/BigPopupPanel.h"

namespace tessel::game
{
class GameOverPanel : public BigPopupPanel
{
public:
    Handle<TextLabel> ScoreText; // the final score
    Handle<TextLabel> BestText;  // the best score
    Handle<TextLabel> LargestText; // the largest cube's number, on a tile of its colour
    Handle<Image> LargestTile;

    // Real-time seconds after Show.
    static constexpr float BackgroundDelaySeconds = 0.6f;
    static constexpr float BackgroundFadeSeconds = 0.5f;
    static constexpr float ContentDelaySeconds = 1.2f;
    static constexpr float ContentFadeSeconds = 0.5f;

    // Writes the final score; called before Show.
    void Init(int score);
    // Writes the best score and the largest cube of the game (its power; none below 1).
    void SetRecords(int bestScore, int maxPow);
    // The play-again button: a new game, then the panel closes.
    void OnGameOverClick();

    void RemapReferences(const CloneMap& map) override;

protected:
    void OnShowStart() override;
    void OnShowFinish() override;
};
} // namespace tessel::game
