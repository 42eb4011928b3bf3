/*
 * Assembles the in-game interface as a tree of rects under the safe area and wires it to the
 * GameUI component. BuildGameUi creates an inactive root, then runs one builder per layer, from
 * the merge popups at the back to the loading overlay. Each builder stores pointers to what it
 * made in GameUI, in the returned parts, or in both. Those assignments have to be finished before
 * the root is activated, because activation runs GameUI's enable. Positions and sizes come from
 * the layout constants, which are tuned against each other, so moving one row can make it meet the
 * next.
 */
#include "game/scenes/GameUiBuilder.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/scenes/InfoPanelBuilder.h"
#include "game/scenes/SettingsPanelBuilder.h"
#include "game/scenes/BuyPerksPanelBuilder.h"
#include "game/scenes/RevivePanelBuilder.h"
#include "game/scenes/UiParts.h"
#include "game/ui/UILoaderBetween.h"
#include "game/scenes/WowPanelBuilder.h"
#include "game/screens/GameOverPanel.h"
#include "game/screens/GameUI.h"
#include "game/screens/PanelKeys.h"

#include <string>

namespace tessel::game
{
namespace
{
// Canvas units of the 1080 x 1920 reference canvas. Text is at least 44 units, 22 pixels
// on a 540 x 960 screen.
namespace layout
{
// Glyphs of the icon font.
constexpr char32_t CogGlyph = 0xF013;
constexpr char32_t TrophyGlyph = 0xF091;
constexpr char32_t BombGlyph = 0xF1E2;
constexpr char32_t BoltGlyph = 0xF0E7; // the doubler
constexpr char32_t RedoGlyph = 0xF01E;

using popup::White;
// Every character a number label can show.
constexpr const char* Digits = "+0123456789";
using popup::Dimmed;
// Partly transparent, so the field stays visible through the header's buttons.
const glm::vec4 Chip{0.05f, 0.07f, 0.14f, 0.55f};
const glm::vec4 BombColor{1.0f, 0.42f, 0.36f, 1.0f};
const glm::vec4 DoublerColor{1.0f, 0.80f, 0.26f, 1.0f};
const glm::vec4 TrophyColor{1.0f, 0.80f, 0.26f, 1.0f};

// The header strip, hung from the safe area's top edge; GameUI slides it in from Y 413,
// which is above its own height, so it starts fully out of sight.
constexpr float HeaderMargin = 24.0f;
// Has to hold the lowest row: the perk buttons start 190 below the strip's top and are 124 tall,
// so they end at 314, leaving 16 units.
constexpr float HeaderHeight = 330.0f;
// Negative is downward from the top anchor. At rest the strip covers 24 to 354 below the safe
// area's top; at the slide's starting Y of 413 its bottom edge is still 83 above it.
constexpr float HeaderTop = -24.0f;

// A diameter: the corner radius is set to half of it, which turns the square rect into a circle.
constexpr float RoundButton = 140.0f;
constexpr float RoundGlyph = 84.0f;

// The score is 104 tall around this centre, so it covers 10 to 114 below the header's top. The
// best score, centred at 146 and 60 tall, follows at 116 to 176, and the perk row starts at 190.
// Enlarging one label means shifting those below it.
constexpr float ScoreY = -62.0f; // centre of the score label below the header's top
constexpr glm::vec2 ScoreSize{640.0f, 104.0f};
constexpr float ScoreFont = 76.0f;
constexpr float BestY = -146.0f;
constexpr glm::vec2 BestSize{640.0f, 60.0f};
constexpr float BestFont = 44.0f;

constexpr float PerkRowTop = -190.0f;
// The width is used up exactly by the contents: inset 24, glyph 84, counter 104, inset 24 add up
// to 236. A wider counter needs a wider button, or it runs into the glyph.
constexpr glm::vec2 PerkButtonSize{236.0f, 124.0f};
constexpr float PerkGlyph = 84.0f;
constexpr float PerkInset = 24.0f;
constexpr glm::vec2 CounterSize{104.0f, 96.0f};
constexpr float CounterFont = 64.0f;

// The game-over panel.
constexpr glm::vec2 CardSize{900.0f, 1080.0f};
constexpr float CardY = 40.0f;
using popup::TitleY;
using popup::TitleHeight;
constexpr float TitleFont = 104.0f;
// Measured down from the card's top to the caption's centre. The caption covers 215 to 285 and the
// final score, centred at 370 and 170 tall, covers 285 to 455, so the two rects touch without
// overlapping.
constexpr float CaptionY = -250.0f;
constexpr glm::vec2 CaptionSize{600.0f, 70.0f};
constexpr float CaptionFont = 52.0f;
constexpr float FinalScoreY = -370.0f;
constexpr glm::vec2 FinalScoreSize{800.0f, 170.0f};
constexpr float FinalScoreFont = 150.0f;
constexpr float PlayY = 100.0f;
constexpr glm::vec2 PlaySize{620.0f, 170.0f};
constexpr float PlayGlyph = 76.0f;
constexpr float PlayInset = 48.0f;
constexpr float PlayLabelShift = 48.0f; // clear of the icon
constexpr float PlayFont = 60.0f;
// The best score and the largest cube, side by side under the final score.
constexpr float RecordsY = -560.0f;
// Distance of each column's centre from the card's middle. With captions 360 wide, a column spans
// 30 to 390, which leaves 60 between the columns and 60 to each edge of the 900 wide card.
constexpr float RecordsX = 210.0f;
constexpr glm::vec2 RecordCaptionSize{360.0f, 56.0f};
constexpr float RecordCaptionFont = 40.0f;
// From centre to centre. The caption reaches 28 below its own centre and the 84 tall value starts
// at 48, a gap of 20; the 96 tall tile used for the largest cube narrows it to 14.
constexpr float RecordValueY = -90.0f; // below its caption
constexpr glm::vec2 RecordValueSize{360.0f, 84.0f};
constexpr float RecordValueFont = 68.0f;
constexpr glm::vec2 TileSize{170.0f, 96.0f};
constexpr float TileRadius = 22.0f;

// The "+N" of each merge.
constexpr int PointsPopupCount = 8;
// Wide enough for a sign and several digits at this font size; the rect is centred on the popup's
// position, so its width does not shift the text.
constexpr glm::vec2 PointsSize{320.0f, 110.0f};
constexpr float PointsFont = 72.0f;
constexpr glm::vec2 PointsShadowOffset{3.0f, -4.0f};
const glm::vec4 PointsColor{1.0f, 0.93f, 0.55f, 1.0f};
const glm::vec4 PointsShadowColor{0.08f, 0.06f, 0.20f, 0.9f};

// The record banner, under the header's perk row.
constexpr float BannerY = -430.0f; // from the safe area's top
// Centred 430 below the safe area's top, the banner covers 365 to 495. The header ends at 354, so
// only 11 units separate them; a taller header or banner needs BannerY lowered too.
constexpr glm::vec2 BannerSize{760.0f, 130.0f};
const glm::vec4 BannerColor{0.09f, 0.11f, 0.20f, 0.88f};
constexpr float BannerFont = 56.0f;
constexpr glm::vec2 BannerTileSize{170.0f, 96.0f};
constexpr float BannerTileInset = 20.0f;
constexpr float BannerTileFont = 50.0f;
const glm::vec4 BannerTitleColor{1.0f, 0.80f, 0.30f, 1.0f};
} // namespace layout

// A round chip with a glyph in its centre.
Button& AddRoundButton(Scene& scene, Transform& parent, const char* name, glm::vec2 anchor, char32_t glyph,
                       const glm::vec4& glyphColor)
{
    // The one anchor argument places the button in a corner of the header, so the same code serves
    // the left and the right side.
    RectTransform& rect = AddAnchored(scene, parent, name, anchor, glm::vec2(0.0f), glm::vec2(layout::RoundButton));
    Image* chip = rect.GetSceneObject().AddComponent<Image>();
    chip->Color = layout::Chip;
    chip->CornerRadius = layout::RoundButton * 0.5f;
    AddGlyph(scene, rect.GetTransform(), "Icon", glm::vec2(0.5f), glm::vec2(0.0f), layout::RoundGlyph, glyph,
             glyphColor);
    // No click handler is attached here; the caller subscribes its own to the returned button.
    return AddFeedbackButton(rect.GetSceneObject(), HeaderPress);
}

// A pill with the perk's glyph on the left and its counter on the right.
Button& AddPerkButton(Scene& scene, Transform& parent, const char* name, glm::vec2 anchor, char32_t glyph,
                      const glm::vec4& glyphColor, Handle<TextLabel>& counter)
{
    // The counter is an output: the new label is written straight into the caller's handle, which
    // is how GameUI gets its bomb and doubler texts. The returned button has no click handler yet.
    RectTransform& rect =
        AddAnchored(scene, parent, name, anchor, glm::vec2(0.0f, layout::PerkRowTop), layout::PerkButtonSize);
    Image* chip = rect.GetSceneObject().AddComponent<Image>();
    chip->Color = layout::Chip;
    // Half the height, 62, rounds both ends into semicircles and leaves the middle straight.
    chip->CornerRadius = layout::PerkButtonSize.y * 0.5f;
    AddGlyph(scene, rect.GetTransform(), "Icon", {0.0f, 0.5f}, {layout::PerkInset, 0.0f}, layout::PerkGlyph, glyph,
             glyphColor);
    RectTransform& count =
        AddAnchored(scene, rect.GetTransform(), "Count", {1.0f, 0.5f}, {-layout::PerkInset, 0.0f}, layout::CounterSize);
    counter = &AddLabel(count, "0", layout::CounterFont, layout::White);
    counter->PreparedGlyphs = layout::Digits;
    return AddFeedbackButton(rect.GetSceneObject(), HeaderPress);
}

// Fills both the GameUI fields that the running game updates and the button pointers handed back
// to the scene. Settings and leaderboard clicks go to GameUI here; the two perk buttons are only
// returned, so whoever receives the parts has to subscribe to them.
void BuildHeader(Scene& scene, Transform& parent, GameUI& ui, GameUiParts& parts)
{
    RectTransform& header = AddRect(scene, parent, "Header");
    header.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    header.Pivot = {0.5f, 1.0f};
    // The anchors stretch across the parent, so the x value is added to the parent's width: -48
    // takes 24 off each side. The y anchors coincide, so there the value is the plain height.
    header.SizeDelta = {-2.0f * layout::HeaderMargin, layout::HeaderHeight};
    header.AnchoredPosition = {0.0f, layout::HeaderTop};
    ui.HeaderObject = &header.GetSceneObject();
    Transform& strip = header.GetTransform();

    parts.SettingsButton = &AddRoundButton(scene, strip, "Settings", {0.0f, 1.0f}, layout::CogGlyph, layout::White);
    parts.SettingsButton->Clicked.Subscribe(&ui, &GameUI::OnSettingsClick);
    parts.LeaderboardButton =
        &AddRoundButton(scene, strip, "Leaderboard", {1.0f, 1.0f}, layout::TrophyGlyph, layout::TrophyColor);
    parts.LeaderboardButton->Clicked.Subscribe(&ui, &GameUI::OnLeaderboardsClick);

    // Pivots at the centre: the score's punch swells it about its middle.
    RectTransform& score = AddRect(scene, strip, "Score");
    score.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    score.AnchoredPosition = {0.0f, layout::ScoreY};
    score.SizeDelta = layout::ScoreSize;
    ui.CurrentScore = &AddLabel(score, "SCORE: 0", layout::ScoreFont, layout::White);
    ui.CurrentScore->PreparedGlyphs = layout::Digits;
    RectTransform& best = AddRect(scene, strip, "BestScore");
    best.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    best.AnchoredPosition = {0.0f, layout::BestY};
    best.SizeDelta = layout::BestSize;
    ui.BestScore = &AddLabel(best, "BEST SCORE: 0", layout::BestFont, layout::Dimmed);
    ui.BestScore->PreparedGlyphs = layout::Digits;

    parts.BombButton =
        &AddPerkButton(scene, strip, "Bomb", {0.0f, 1.0f}, layout::BombGlyph, layout::BombColor, ui.BombsText);
    parts.DoublerButton = &AddPerkButton(scene, strip, "Doubler", {1.0f, 1.0f}, layout::BoltGlyph,
                                         layout::DoublerColor, ui.DoublersText);
    // Bomb first, doubler second; code that indexes this list depends on the order. Each entry
    // leaves its first member empty and supplies a font glyph.
    ui.PerksSprites = {SpriteRef{{}, layout::BombGlyph}, SpriteRef{{}, layout::BoltGlyph}};
}

// Under everything else of the game's UI: the popups rise over the field, below the header.
void BuildPointsPopups(Scene& scene, Transform& parent, GameUI& ui)
{
    RectTransform& layer = AddRect(scene, parent, "PointsPopups");
    layer.FillParent();
    PointsPopups* popups = layer.GetSceneObject().AddComponent<PointsPopups>();
    ui.PointsPopups = popups;
    for (int i = 0; i < layout::PointsPopupCount; ++i)
    {
        // Anchored to the layer's bottom left corner, so a popup's anchored position is counted
        // from there, and the pivot set next makes it the position of the text's centre.
        RectTransform& rect = AddAnchored(scene, layer.GetTransform(), "Points", glm::vec2(0.0f), glm::vec2(0.0f),
                                          layout::PointsSize);
        rect.Pivot = glm::vec2(0.5f);
        CanvasGroup* group = rect.GetSceneObject().AddComponent<CanvasGroup>();
        // The popups appear over the field where the player drags to aim, so they must not catch
        // touches.
        group->bBlocksRaycasts = false;
        // Created before the text so that it is drawn behind it. Both rects fill the popup and
        // only the shadow is offset, 3 right and 4 down, so it stays aligned when the popup moves
        // or scales.
        RectTransform& shadow = AddRect(scene, rect.GetTransform(), "Shadow");
        shadow.FillParent();
        shadow.AnchoredPosition = layout::PointsShadowOffset;
        RectTransform& text = AddRect(scene, rect.GetTransform(), "Text");
        text.FillParent();
        // This reference is used only within the present pass, since adding the next entry may
        // move the earlier ones in memory.
        PointsPopups::Popup& popup = popups->Popups.emplace_back();
        popup.Group = group;
        popup.Shadow = &AddLabel(shadow, "+0", layout::PointsFont, layout::PointsShadowColor);
        popup.Text = &AddLabel(text, "+0", layout::PointsFont, layout::PointsColor);
        // Room for any score, so that a new number never grows the strings.
        popup.Shadow->Text.reserve(16);
        popup.Text->Text.reserve(16);
        popup.Shadow->PreparedGlyphs = layout::Digits;
        popup.Text->PreparedGlyphs = layout::Digits;
        // Starts inactive so that the "+0" placeholder isn't shown.
        rect.GetSceneObject().SetActive(false);
    }
}

// Builds a single banner that serves both kinds of record: the title's text changes, and the tile
// with its number shows a cube. Neither the images nor the group take touches, so play goes on
// beneath it.
void BuildRecordBanner(Scene& scene, Transform& parent, GameUI& ui)
{
    RectTransform& rect =
        AddAnchored(scene, parent, "RecordBanner", {0.5f, 1.0f}, {0.0f, layout::BannerY}, layout::BannerSize);
    rect.Pivot = glm::vec2(0.5f);
    Image* back = rect.GetSceneObject().AddComponent<Image>();
    back->Color = layout::BannerColor;
    back->CornerRadius = layout::BannerSize.y * 0.5f;
    back->bRaycastTarget = false;
    CanvasGroup* group = rect.GetSceneObject().AddComponent<CanvasGroup>();
    group->bBlocksRaycasts = false;
    RecordBanner* banner = rect.GetSceneObject().AddComponent<RecordBanner>();
    banner->Group = group;
    RectTransform& title = AddRect(scene, rect.GetTransform(), "Title");
    title.FillParent();
    banner->Title = &AddLabel(title, "NEW BEST SCORE!", layout::BannerFont, layout::BannerTitleColor);
    // The letters of both titles the banner can show, so that switching from one to the other
    // needs no new glyphs.
    banner->Title->PreparedGlyphs = "NEW BEST SCORE! NEW LARGEST";
    RectTransform& tile = AddAnchored(scene, rect.GetTransform(), "Tile", {1.0f, 0.5f},
                                      {-layout::BannerTileInset, 0.0f}, layout::BannerTileSize);
    // Pivoting on the right edge keeps the tile 20 units inside the banner's right end, whatever
    // its width.
    tile.Pivot = {1.0f, 0.5f};
    Image* tileImage = tile.GetSceneObject().AddComponent<Image>();
    tileImage->CornerRadius = layout::TileRadius;
    tileImage->bRaycastTarget = false;
    banner->Tile = tileImage;
    RectTransform& number = AddRect(scene, tile.GetTransform(), "Number");
    number.FillParent();
    banner->TileText = &AddLabel(number, "64", layout::BannerTileFont, layout::White);
    banner->TileText->PreparedGlyphs = layout::Digits;
    ui.RecordBanner = banner; // it puts itself away after its first frame
}

// Builds the panel once and stores the labels that are rewritten for each result. The zeros and
// the "2" are placeholders.
GameOverPanel& BuildGameOverPanel(Scene& scene, Transform& popups)
{
    // Filled in by BuildPopup, so it may be dereferenced only after that call. The contents hang
    // from this card and not from the panel's own object.
    Transform* card = nullptr;
    GameOverPanel& panel = BuildPopup<GameOverPanel>(scene, popups, "GameOverPanel", layout::CardSize,
                                                     {0.0f, layout::CardY}, card); // reused at every game over
    Transform& inside = *card;
    Localize(AddPopupTitle(scene, inside, "GAME OVER", layout::TitleY, layout::TitleHeight, layout::TitleFont));

    RectTransform& caption =
        AddAnchored(scene, inside, "ScoreCaption", {0.5f, 1.0f}, {0.0f, layout::CaptionY}, layout::CaptionSize);
    caption.Pivot = glm::vec2(0.5f);
    Localize(AddLabel(caption, "SCORE", layout::CaptionFont, layout::Dimmed));
    RectTransform& finalScore =
        AddAnchored(scene, inside, "FinalScore", {0.5f, 1.0f}, {0.0f, layout::FinalScoreY}, layout::FinalScoreSize);
    finalScore.Pivot = glm::vec2(0.5f);
    panel.ScoreText = &AddLabel(finalScore, "0", layout::FinalScoreFont, layout::White);

    // Makes one captioned column and returns the empty rect below the caption, leaving the caller
    // to put a plain number or a coloured tile in it. The value is a child of the caption, so
    // moving the column moves both.
    const auto addRecord = [&](const char* name, const char* title, float x) -> RectTransform& {
        RectTransform& column =
            AddAnchored(scene, inside, name, {0.5f, 1.0f}, {x, layout::RecordsY}, layout::RecordCaptionSize);
        column.Pivot = glm::vec2(0.5f);
        AddLabel(column, title, layout::RecordCaptionFont, layout::Dimmed);
        RectTransform& value = AddAnchored(scene, column.GetTransform(), "Value", {0.5f, 0.5f},
                                           {0.0f, layout::RecordValueY}, layout::RecordValueSize);
        value.Pivot = glm::vec2(0.5f);
        return value;
    };
    RectTransform& best = addRecord("BestRecord", "BEST", -layout::RecordsX);
    panel.BestText = &AddLabel(best, "0", layout::RecordValueFont, layout::White);
    RectTransform& largest = addRecord("LargestRecord", "LARGEST", layout::RecordsX);
    // Replaces the 360 x 84 size given by the lambda, since this rect is drawn as a tile and not
    // just used as room for text. The centred pivot keeps it under its caption.
    largest.SizeDelta = layout::TileSize;
    Image* tile = largest.GetSceneObject().AddComponent<Image>();
    tile->CornerRadius = layout::TileRadius;
    panel.LargestTile = tile;
    RectTransform& tileText = AddRect(scene, largest.GetTransform(), "Number");
    tileText.FillParent();
    // The number is reduced to 54.4 units so that longer cube values have room inside the 170 wide
    // tile.
    panel.LargestText = &AddLabel(tileText, "2", layout::RecordValueFont * 0.8f, layout::White);

    RectTransform& play = AddAnchored(scene, inside, "PlayAgain", {0.5f, 0.0f}, {0.0f, layout::PlayY}, layout::PlaySize);
    Image* playBack = play.GetSceneObject().AddComponent<Image>();
    playBack->Color = popup::ActionColor;
    playBack->CornerRadius = layout::PlaySize.y * 0.5f;
    AddGlyph(scene, play.GetTransform(), "Icon", {0.0f, 0.5f}, {layout::PlayInset, 0.0f}, layout::PlayGlyph,
             layout::RedoGlyph, layout::White);
    RectTransform& playText = AddRect(scene, play.GetTransform(), "Label");
    playText.FillParent();
    // With the rect filling its parent, this moves the whole label area without resizing it, so
    // the text is centred 48 units right of the button's middle.
    playText.AnchoredPosition = {layout::PlayLabelShift, 0.0f};
    Localize(AddLabel(playText, "PLAY AGAIN", layout::PlayFont, layout::White));
    Button& playButton = AddFeedbackButton(play.GetSceneObject(), WidePress);
    playButton.Clicked.Subscribe(&panel, &GameOverPanel::OnGameOverClick);
    return panel;
}
} // namespace

namespace
{
// The loading overlay: the cards' colour over the whole screen, inactive until a control
// of the scene covers something with it; it puts itself above everything when it shows.
UILoaderBetween& BuildLoaderOverlay(Scene& scene, Transform& parent)
{
    // The overlay's own inactive flag keeps it hidden when the root is activated at the end of
    // BuildGameUi.
    RectTransform& rect = AddRect(scene, parent, "LoaderBetween");
    rect.FillParent();
    // Past the safe area on every side, as the popups' dimmers reach.
    rect.SizeDelta = glm::vec2(2.0f * popup::DimmerOverscan);
    SceneObject& overlay = rect.GetSceneObject();
    overlay.SetActive(false);
    Image* shade = overlay.AddComponent<Image>();
    // Takes only the card's red, green and blue and forces full opacity, so nothing shows through
    // whatever alpha the cards use.
    shade->Color = glm::vec4(glm::vec3(popup::Card), 1.0f);
    UILoaderBetween* loader = overlay.AddComponent<UILoaderBetween>();
    loader->LoaderBcgrImages.push_back(Handle<Image>(shade));
    return *loader;
}
} // namespace

// The order of the calls is the order of drawing: later siblings cover earlier ones, so popups lie
// over the header and banner. The returned pointers refer to objects in the scene and own nothing.
GameUiParts BuildGameUi(Scene& scene, Transform& safeArea)
{
    GameUiParts parts;
    RectTransform& rootRect = AddRect(scene, safeArea, "GameUI");
    rootRect.FillParent();
    SceneObject& root = rootRect.GetSceneObject();
    // Inactive while its fields are set, so that its enable (the header's slide) sees them
    // whether or not this runs inside a scene's builder.
    root.SetActive(false);
    GameUI* ui = root.AddComponent<GameUI>();
    parts.Ui = ui;
    BuildPointsPopups(scene, root.GetTransform(), *ui);
    BuildHeader(scene, root.GetTransform(), *ui, parts);
    BuildRecordBanner(scene, root.GetTransform(), *ui);

    // All panels share this container, which is created after the header so that an open panel
    // covers it.
    RectTransform& popups = AddRect(scene, root.GetTransform(), "Popups");
    popups.FillParent();
    popups.GetSceneObject().SetTag("PopupsContainer");
    parts.Popups = &popups.GetTransform();
    parts.GameOver = &BuildGameOverPanel(scene, popups.GetTransform());
    ui->GameOverPanel = parts.GameOver;
    parts.Settings = &BuildSettingsPanel(scene, popups.GetTransform());
    ui->SettingsPanel = parts.Settings;
    parts.Info = &BuildInfoPanel(scene, popups.GetTransform());
    ui->InfoPanel = parts.Info;
    // Handed out through the parts only, while the revive, wow and perk purchase panels below are
    // reachable only through GameUI.
    parts.RateUs = &BuildRateUsPanel(scene, popups.GetTransform());
    root.AddComponent<PanelKeys>()->Ui = ui;
    ui->RevivePanel = &BuildRevivePanel(scene, popups.GetTransform());
    ui->WowPanel = &BuildWowPanel(scene, popups.GetTransform());
    ui->BuyPerksPanel = &BuildBuyPerksPanel(scene, popups.GetTransform());
    parts.Loader = &BuildLoaderOverlay(scene, root.GetTransform());

    // Has to stay last: a field assigned after this would still be empty when GameUI's enable
    // runs.
    root.SetActive(true);
    return parts;
}
} // namespace tessel::game
