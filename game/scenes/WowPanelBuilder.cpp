/*
 * Assembles the popup that shows a number reached and offers a gift for watching a video.
 * BuildWowPanel creates the inactive popup, fills its card from top to bottom and stores in
 * WowPanel the parts that the panel works with later: the title, the number, the gift with its
 * frame, and a canvas group for each of the two buttons. Both buttons report to the panel, one to
 * take the gift and one to decline it.
 */
#include "game/scenes/WowPanelBuilder.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/scenes/PanelButtons.h"
#include "game/scenes/UiParts.h"
#include "game/screens/WowPanel.h"

namespace tessel::game
{
namespace
{
// Canvas units of the 1080 x 1920 reference canvas.
namespace layout
{
using popup::White;
using popup::Dimmed;
const glm::vec4 Gold{1.0f, 0.80f, 0.30f, 1.0f};
const glm::vec4 NumberTile{0.98f, 0.55f, 0.22f, 1.0f};
const glm::vec4 GiftInk{1.0f, 1.0f, 1.0f, 1.0f}; // reads on the frame and in its hollow

constexpr glm::vec2 CardSize{920.0f, 1360.0f};
using popup::CardY;
using popup::TitleY;
using popup::TitleHeight;
using popup::TitleFont;
// Offsets down from the card's top: the title ends at 200, the number tile takes 230 to 440, the
// caption 480 to 544 and the gift 565 to 925. RewardY gives a centre, while NumberY and CaptionY
// give top edges.
constexpr float NumberY = -230.0f;
constexpr glm::vec2 NumberTileSize{520.0f, 210.0f};
constexpr float NumberTileRadius = 40.0f;
constexpr float NumberFont = 150.0f;
constexpr float CaptionY = -480.0f;
constexpr glm::vec2 CaptionSize{800.0f, 64.0f};
constexpr float CaptionFont = 48.0f;
constexpr float RewardY = -745.0f; // centre of the gift
constexpr float FrameSize = 360.0f;
constexpr float GiftSize = 170.0f;
constexpr float TakeY = 250.0f; // above the card's bottom
constexpr float MissY = 90.0f;
} // namespace layout
} // namespace

WowPanel& BuildWowPanel(Scene& scene, Transform& popups)
{
    Transform* card = nullptr;
    WowPanel& panel =
        BuildPopup<WowPanel>(scene, popups, "WowPanel", layout::CardSize, {0.0f, layout::CardY}, card);
    Transform& inside = *card;
    // Not passed to Localize, unlike the caption below; the panel gets the label itself, and the
    // first text is the panel's own constant.
    panel.TitleText = &AddPopupTitle(scene, inside, WowPanel::BiggestTitle, layout::TitleY, layout::TitleHeight,
                                     layout::TitleFont);

    RectTransform& tile =
        AddAnchored(scene, inside, "NumberTile", {0.5f, 1.0f}, {0.0f, layout::NumberY}, layout::NumberTileSize);
    Image* tileImage = tile.GetSceneObject().AddComponent<Image>();
    tileImage->Color = layout::NumberTile;
    tileImage->CornerRadius = layout::NumberTileRadius;
    RectTransform& number = AddRect(scene, tile.GetTransform(), "Number");
    number.FillParent();
    // The number is only a starting text; the panel holds the label to put another in its place.
    panel.NumberText = &AddLabel(number, "128", layout::NumberFont, layout::White);

    RectTransform& caption =
        AddAnchored(scene, inside, "GiftCaption", {0.5f, 1.0f}, {0.0f, layout::CaptionY}, layout::CaptionSize);
    Localize(AddLabel(caption, "A gift for you: watch a video", layout::CaptionFont, layout::Dimmed));

    // Pivot at its middle: the gift grows from its centre.
    RectTransform& reward = AddAnchored(scene, inside, "Reward", {0.5f, 1.0f}, {0.0f, layout::RewardY},
                                        glm::vec2(layout::FrameSize));
    // AddAnchored left the pivot on the top edge, where RewardY would make the gift hang from 745
    // down to 1105. With the pivot in the middle it reaches 180 either way from 745.
    reward.Pivot = glm::vec2(0.5f);
    panel.RewardTransform = &reward.GetTransform();
    // The frame image below starts with the first of these two glyphs, so a change to that entry
    // has to be made there as well.
    panel.Frames = {SpriteRef{{}, glyphs::Certificate}, SpriteRef{{}, glyphs::Sun}};
    panel.FrameGiftImage = &AddGlyph(scene, reward.GetTransform(), "Frame", glm::vec2(0.5f), glm::vec2(0.0f),
                                     layout::FrameSize, glyphs::Certificate, layout::Gold);
    panel.GiftImage = &AddGlyph(scene, reward.GetTransform(), "Gift", glm::vec2(0.5f), glm::vec2(0.0f),
                                layout::GiftSize, 0xF1E2, layout::GiftInk);

    Button& take =
        AddActionButton(scene, inside, "WowTake", {0.5f, 0.0f}, {0.0f, layout::TakeY}, glyphs::Film, "TAKE IT");
    // Despite its name, this field holds the button's canvas group, not the Button. A group on
    // each button lets the panel treat the two separately from each other and from the card's own
    // group.
    panel.TakeButton = take.GetSceneObject().AddComponent<CanvasGroup>();
    take.Clicked.Subscribe(&panel, &WowPanel::OnAdButtonClick);

    Button& miss = AddTextButton(scene, inside, "WowMiss", {0.5f, 0.0f}, {0.0f, layout::MissY}, "No, thanks");
    panel.MissGroup = miss.GetSceneObject().AddComponent<CanvasGroup>();
    miss.Clicked.Subscribe(&panel, &WowPanel::OnMissClick);
    return panel;
}
} // namespace tessel::game
