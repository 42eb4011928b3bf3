#pragma once
// A short celebration under the header: "NEW BEST SCORE!" the first time a game's score
// passes the best score it began with, and the number of each new largest cube of a game
// from 64 up, on a tile of its colour. The banner springs in, holds and fades out in real
// time, so that a reward panel freezing the game right after does not leave it hanging.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace tessel::game
{
class RecordBanner : public tessel::Component
{
public:
    tessel::Handle<tessel::CanvasGroup> Group; // the banner; inactive while nothing is shown
    tessel::Handle<tessel::TextLabel> Title;   // "NEW BEST SCORE!" or "NEW LARGEST"
    tessel::Handle<tessel::Image> Tile;        // the new largest cube's colour; hidden for a best score
    tessel::Handle<tessel::TextLabel> TileText;

    static constexpr int CelebratedPowMin = 6;
    static constexpr float InSeconds = 0.35f;
    static constexpr float HoldSeconds = 1.1f;
    static constexpr float OutSeconds = 0.4f;
    // Canvas units the title moves left to make room for the tile.
    static constexpr float TitleShiftForTile = 95.0f;

    void ShowBestScore();
    // A new largest cube of power `pow`; smaller than CelebratedPowMin shows nothing.
    void ShowLargest(int pow);

    // Drawn once, invisibly, so that its labels' prepared glyphs are in the font before
    // play (see PointsPopups).
    void Start() override;
    void Update() override;
    void RemapReferences(const CloneMap& map) override;

private:
    void Play();
    int WarmFrames = 0;
    void SetTitle(const char* text, bool bWithTile);
};
} // namespace tessel::game
