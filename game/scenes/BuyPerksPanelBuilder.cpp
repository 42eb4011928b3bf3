/*
 * Assembles one popup from shared UI helpers and hands the finished panel back by reference.
 * BuildPopup supplies both the panel component and the card, and the title, close control, chip,
 * caption and watch button are then all placed inside that card. Along the way the panel receives
 * pointers to the parts it works with, and the watch button's click is bound to it last.
 */
#include "game/scenes/BuyPerksPanelBuilder.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/scenes/PanelButtons.h"
#include "game/scenes/UiParts.h"
#include "game/screens/BuyPerksPanel.h"

namespace tessel::game
{
namespace
{
// Canvas units of the 1080 x 1920 reference canvas.
namespace layout
{
using popup::Dimmed;
const glm::vec4 GiftChip{1.0f, 0.80f, 0.30f, 1.0f};
const glm::vec4 GiftInk{0.09f, 0.11f, 0.20f, 1.0f};

constexpr glm::vec2 CardSize{900.0f, 1160.0f};
using popup::CardY;
using popup::TitleY;
using popup::TitleHeight;
constexpr float TitleFont = 80.0f; // clear of the close control
constexpr float CloseSize = 112.0f;
constexpr float CloseInset = 28.0f;
// Measured down from the card's top edge: with a 320 unit chip, it covers 310 to 630 units below
// that edge.
constexpr float GiftY = -470.0f; // centre of the chip
constexpr float GiftChipSize = 320.0f;
constexpr float GiftSize = 190.0f;
constexpr float CaptionY = -680.0f;
constexpr glm::vec2 CaptionSize{800.0f, 64.0f};
constexpr float CaptionFont = 48.0f;
constexpr float WatchY = 110.0f; // above the card's bottom
} // namespace layout
} // namespace

BuyPerksPanel& BuildBuyPerksPanel(Scene& scene, Transform& popups)
{
    // Filled in by BuildPopup through its last argument, so it must not be dereferenced before
    // that call.
    Transform* card = nullptr;
    BuyPerksPanel& panel =
        BuildPopup<BuyPerksPanel>(scene, popups, "BuyPerksPanel", layout::CardSize, {0.0f, layout::CardY}, card);
    Transform& inside = *card;
    Localize(AddPopupTitle(scene, inside, "NONE LEFT", layout::TitleY, layout::TitleHeight, layout::TitleFont));

    Button& close = AddChipButton(scene, inside, "BuyPerkClose", {1.0f, 1.0f},
                                  {-layout::CloseInset, -layout::CloseInset}, layout::CloseSize, glyphs::Close);
    // Sits on the button's own object, so it affects the close control and not the rest of the
    // card.
    panel.CloseButtonCG = close.GetSceneObject().AddComponent<CanvasGroup>();
    panel.CloseButton = &close; // the popup closes itself on its click

    RectTransform& chip = AddAnchored(scene, inside, "GiftChip", {0.5f, 1.0f}, {0.0f, layout::GiftY},
                                      glm::vec2(layout::GiftChipSize));
    // GiftY names the chip's centre, which holds only with a centred pivot.
    chip.Pivot = glm::vec2(0.5f);
    Image* chipImage = chip.GetSceneObject().AddComponent<Image>();
    chipImage->Color = layout::GiftChip;
    // Half the side, 160 of 320, turns the square into a full circle.
    chipImage->CornerRadius = layout::GiftChipSize * 0.5f;
    panel.GiftImage = &AddGlyph(scene, chip.GetTransform(), "Gift", glm::vec2(0.5f), glm::vec2(0.0f),
                                layout::GiftSize, 0xF1E2, layout::GiftInk);

    RectTransform& caption =
        AddAnchored(scene, inside, "Caption", {0.5f, 1.0f}, {0.0f, layout::CaptionY}, layout::CaptionSize);
    Localize(AddLabel(caption, "Watch a video to get one more", layout::CaptionFont, layout::Dimmed));

    AddActionButton(scene, inside, "BuyPerkWatch", {0.5f, 0.0f}, {0.0f, layout::WatchY}, glyphs::Film, "WATCH")
        .Clicked.Subscribe(&panel, &BuyPerksPanel::OnAdButtonClick);
    return panel;
}
} // namespace tessel::game
