/*
 * Lays out the leaderboard popup with empty labels and hands them to the panel component, which
 * holds a list of rows, a separate row for the player's best and the object of the empty-board
 * text. The list rows and the best line come from the same helper, so they share columns and look,
 * but the best line is then rewired so that its caption goes with it. Positions count down from
 * the card's top edge, and the row count comes from the game services, so the fixed offsets below
 * the list hold only while the rows fit above them.
 */
#include "game/scenes/LeaderboardPanelBuilder.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/platform/LeaderboardPanel.h"
#include "game/scenes/UiParts.h"
#include "sdk/gameservices/DesktopGameServices.h"

#include <string>

namespace tessel::game
{
namespace
{
namespace layout
{
constexpr char32_t CloseGlyph = 0xF00D;  // a cross
constexpr char32_t TrophyGlyph = 0xF091;

using popup::White;
const glm::vec4 Dimmed{1.0f, 1.0f, 1.0f, 0.7f};
const glm::vec4 Gold{1.0f, 0.80f, 0.30f, 1.0f};
const glm::vec4 BestBand{1.0f, 0.80f, 0.30f, 0.22f};
const glm::vec4 RowBand{1.0f, 1.0f, 1.0f, 0.05f};
const glm::vec4 Chip{1.0f, 1.0f, 1.0f, 0.10f};

constexpr glm::vec2 CardSize{920.0f, 1460.0f};
using popup::CardY;
using popup::TitleY;
using popup::TitleHeight;
constexpr float TitleFont = 80.0f; // clear of the close button
constexpr float CloseSize = 112.0f;
constexpr float CloseGlyphSize = 60.0f;
constexpr float CloseInset = 28.0f;
constexpr float NameY = -205.0f;
constexpr glm::vec2 NameSize{760.0f, 60.0f};
constexpr float NameFont = 44.0f;

constexpr float FirstRowY = -290.0f;
// A step of 92 under rows 80 high leaves a gap of 12. Ten rows start at -290 and the last at -290
// - 9 * 92 = -1118; an eleventh would start at -1210 and run into the caption at -1240, so a
// larger TopCount needs a new layout.
constexpr float RowStep = 92.0f;
constexpr glm::vec2 RowSize{800.0f, 80.0f};
constexpr float RowRadius = 40.0f;
constexpr float RankWidth = 110.0f;
constexpr float RankFont = 48.0f;
constexpr float ScoreWidth = 300.0f;
constexpr float ScoreFont = 60.0f;
constexpr float DateWidth = 270.0f; // ends clear of the trophy
constexpr float DateFont = 44.0f;
constexpr float RowInset = 30.0f;
constexpr float TrophySize = 48.0f;

constexpr float EmptyY = -520.0f;
constexpr glm::vec2 EmptySize{760.0f, 80.0f};
constexpr float EmptyFont = 56.0f;

constexpr float BestCaptionY = -1240.0f;
constexpr glm::vec2 BestCaptionSize{760.0f, 60.0f};
constexpr float BestCaptionFont = 44.0f;
constexpr float BestRowY = -1310.0f;
} // namespace layout

// A label filling a slice of `row`, `width` wide, `x` from its left edge.
TextLabel& AddColumn(Scene& scene, Transform& row, const char* name, float x, float width, float fontSize,
                     const glm::vec4& color, TextAlignment alignment)
{
    RectTransform& rect = AddAnchored(scene, row, name, {0.0f, 0.5f}, {x, 0.0f}, {width, layout::RowSize.y});
    TextLabel& label = AddLabel(rect, "", fontSize, color);
    label.Alignment = alignment;
    return label;
}

// Makes one line at height `y` and returns the pointers the panel keeps: the whole line as Root,
// the gold band as Highlight and the three labels, which start empty.
LeaderboardPanel::Row AddRow(Scene& scene, Transform& card, const char* name, float y)
{
    RectTransform& rect = AddAnchored(scene, card, name, {0.5f, 1.0f}, {0.0f, y}, layout::RowSize);
    Image* band = rect.GetSceneObject().AddComponent<Image>();
    band->Color = layout::RowBand;
    band->CornerRadius = layout::RowRadius;

    LeaderboardPanel::Row row;
    row.Root = &rect.GetSceneObject();
    // The player's best: a gold band over the plain one, and a trophy at its right end.
    RectTransform& best = AddRect(scene, rect.GetTransform(), "Best");
    best.FillParent();
    Image* highlight = best.GetSceneObject().AddComponent<Image>();
    highlight->Color = layout::BestBand;
    highlight->CornerRadius = layout::RowRadius;
    AddGlyph(scene, best.GetTransform(), "Trophy", {1.0f, 0.5f}, {-layout::RowInset, 0.0f}, layout::TrophySize,
             layout::TrophyGlyph, layout::Gold);
    // The trophy is a child of this object, so band and trophy appear and vanish together.
    best.GetSceneObject().SetActive(false);
    row.Highlight = highlight;

    Transform& line = rect.GetTransform();
    // Runs along the row as the columns are added: rank at 30, score at 30 + 110 = 140, date at
    // 140 + 300 = 440, ending at 710 of the row's 800. Widening one column pushes the later ones
    // toward the trophy.
    float x = layout::RowInset;
    row.Rank = &AddColumn(scene, line, "Rank", x, layout::RankWidth, layout::RankFont, layout::Dimmed, TextAlignment::Left);
    x += layout::RankWidth;
    row.Score = &AddColumn(scene, line, "Score", x, layout::ScoreWidth, layout::ScoreFont, layout::White, TextAlignment::Left);
    x += layout::ScoreWidth;
    row.Date = &AddColumn(scene, line, "Date", x, layout::DateWidth, layout::DateFont, layout::Dimmed, TextAlignment::Right);
    return row;
}
} // namespace

LeaderboardPanel& BuildLeaderboardPanel(Scene& scene, Transform& popups)
{
    Transform* card = nullptr;
    LeaderboardPanel& panel =
        BuildPopup<LeaderboardPanel>(scene, popups, "LeaderboardPanel", layout::CardSize, {0.0f, layout::CardY}, card);
    Transform& inside = *card;
    Localize(AddPopupTitle(scene, inside, "LEADERBOARD", layout::TitleY, layout::TitleHeight, layout::TitleFont));

    RectTransform& close = AddAnchored(scene, inside, "Close", {1.0f, 1.0f}, {-layout::CloseInset, -layout::CloseInset},
                                       glm::vec2(layout::CloseSize));
    Image* closeChip = close.GetSceneObject().AddComponent<Image>();
    closeChip->Color = layout::Chip;
    closeChip->CornerRadius = layout::CloseSize * 0.5f;
    AddGlyph(scene, close.GetTransform(), "Icon", glm::vec2(0.5f), glm::vec2(0.0f), layout::CloseGlyphSize,
             layout::CloseGlyph, layout::White);
    // The panel receives the button through this field; no click handler is attached here.
    panel.CloseButton = &AddFeedbackButton(close.GetSceneObject(), HeaderPress);

    RectTransform& name = AddAnchored(scene, inside, "Player", {0.5f, 1.0f}, {0.0f, layout::NameY}, layout::NameSize);
    panel.PlayerName = &AddLabel(name, "", layout::NameFont, layout::Dimmed);

    // One row for each place the services keep, added from the top down, so the index in Rows is
    // the place minus one.
    for (std::size_t i = 0; i < sdk::DesktopGameServices::TopCount; ++i)
    {
        const std::string rowName = "Row" + std::to_string(i + 1);
        panel.Rows.push_back(
            AddRow(scene, inside, rowName.c_str(), layout::FirstRowY - layout::RowStep * static_cast<float>(i)));
    }

    RectTransform& empty = AddAnchored(scene, inside, "Empty", {0.5f, 1.0f}, {0.0f, layout::EmptyY}, layout::EmptySize);
    Localize(AddLabel(empty, "No games yet", layout::EmptyFont, layout::Dimmed));
    // The object is stored rather than the label, so the whole text can be switched. It lies at
    // -520, across the third row (-474 to -554), and would overlap that row if both were shown.
    panel.EmptyText = &empty.GetSceneObject();

    // The player's best below the list, with its caption, when it is not among the ten.
    RectTransform& best = AddRect(scene, inside, "YourBest");
    best.FillParent();
    RectTransform& caption =
        AddAnchored(scene, best.GetTransform(), "Caption", {0.5f, 1.0f}, {0.0f, layout::BestCaptionY}, layout::BestCaptionSize);
    Localize(AddLabel(caption, "YOUR BEST", layout::BestCaptionFont, layout::Gold));
    LeaderboardPanel::Row bestRow = AddRow(scene, best.GetTransform(), "Line", layout::BestRowY);
    panel.PlayerBest = bestRow;
    // PlayerBest is a copy of bestRow, so changing its Root leaves bestRow as it was. The new Root
    // is the parent of both caption and line, and one switch covers the two.
    panel.PlayerBest.Root = &best.GetSceneObject();
    if (Image* highlight = bestRow.Highlight.Get())
    {
        // AddRow leaves the band inactive; on this line it is turned on once, through bestRow,
        // before the panel's own pointer to it is cleared below.
        highlight->GetSceneObject().SetActive(true);
    }
    panel.PlayerBest.Highlight = nullptr; // always shown on this line
    best.GetSceneObject().SetActive(false);

    // Placed beside the panel, not inside it: the panel starts inactive, and an object under it
    // would be inactive as well.
    SceneObject& screenObject = scene.CreateObject("LeaderboardScreen");
    screenObject.GetTransform().SetParent(&popups, false);
    screenObject.AddComponent<LeaderboardScreen>()->Panel = &panel;
    return panel;
}
} // namespace tessel::game
