/*
 * Builds the offer to play on after a lost game: a card with a title and caption, a round chip
 * with the countdown number, and two buttons. The panel component gets the label, its colours and
 * the watch button to work with, while both buttons are wired here straight to the panel's
 * handlers. The countdown itself is not run here; this code only sets its first look.
 */
#include "game/scenes/RevivePanelBuilder.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/scenes/PanelButtons.h"
#include "game/scenes/UiParts.h"
#include "game/screens/RevivePanel.h"

namespace tessel::game
{
namespace
{
// Canvas units of the 1080 x 1920 reference canvas.
namespace layout
{
using popup::Dimmed;
const glm::vec4 TimerChip{1.0f, 1.0f, 1.0f, 0.10f};
// The countdown: white, then amber at 1, then red at 0.
const glm::vec4 TimerStart{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 TimerOne{1.0f, 0.72f, 0.25f, 1.0f};
const glm::vec4 TimerZero{1.0f, 0.33f, 0.30f, 1.0f};

constexpr glm::vec2 CardSize{860.0f, 1060.0f};
using popup::CardY;
using popup::TitleY;
using popup::TitleHeight;
using popup::TitleFont;
constexpr float CaptionY = -200.0f;
constexpr glm::vec2 CaptionSize{760.0f, 64.0f};
constexpr float CaptionFont = 46.0f;
// With the pivot moved to the middle, the chip of 280 reaches from -330 down to -610, below the
// caption and above the buttons.
constexpr float TimerY = -470.0f; // centre of the chip
constexpr float TimerSize = 280.0f;
constexpr float TimerFont = 180.0f;
constexpr float WatchY = 250.0f; // above the card's bottom
constexpr float SkipY = 90.0f;
} // namespace layout
} // namespace

RevivePanel& BuildRevivePanel(Scene& scene, Transform& popups)
{
    Transform* card = nullptr;
    RevivePanel& panel =
        BuildPopup<RevivePanel>(scene, popups, "RevivePanel", layout::CardSize, {0.0f, layout::CardY}, card);
    Transform& inside = *card;
    Localize(AddPopupTitle(scene, inside, "SECOND CHANCE", layout::TitleY, layout::TitleHeight, layout::TitleFont));
    RectTransform& caption =
        AddAnchored(scene, inside, "Caption", {0.5f, 1.0f}, {0.0f, layout::CaptionY}, layout::CaptionSize);
    Localize(AddLabel(caption, "Watch a video and play on", layout::CaptionFont, layout::Dimmed));

    RectTransform& chip = AddAnchored(scene, inside, "TimerChip", {0.5f, 1.0f}, {0.0f, layout::TimerY},
                                      glm::vec2(layout::TimerSize));
    // Without a centred pivot, TimerY would not mean the chip's middle.
    chip.Pivot = glm::vec2(0.5f);
    Image* chipImage = chip.GetSceneObject().AddComponent<Image>();
    chipImage->Color = layout::TimerChip;
    chipImage->CornerRadius = layout::TimerSize * 0.5f;
    // Its own rect with the pivot at the centre: the punch swells the number about its middle.
    RectTransform& timer = AddAnchored(scene, chip.GetTransform(), "Timer", glm::vec2(0.5f), glm::vec2(0.0f),
                                       glm::vec2(layout::TimerSize));
    panel.TimerLabel = &AddLabel(timer, "3", layout::TimerFont, layout::TimerStart);
    // Lists all ten digits although the label starts with only "3", so the glyphs for later
    // numbers are asked for in advance.
    panel.TimerLabel->PreparedGlyphs = "0123456789";
    // The order matters: the entries follow the countdown, not the number shown, so the colour for
    // 1 is at index 1 and the colour for 0 at index 2.
    panel.TimerLabelColors = {layout::TimerStart, layout::TimerOne, layout::TimerZero};

    Button& watch =
        AddActionButton(scene, inside, "ReviveWatch", {0.5f, 0.0f}, {0.0f, layout::WatchY}, glyphs::Film, "REVIVE");
    // Kept in the panel as well as subscribed below, so the panel can reach the button itself and
    // not just hear its clicks.
    panel.AdButton = &watch;
    watch.Clicked.Subscribe(&panel, &RevivePanel::OnAdClick);
    // This button is not stored: the panel knows of it only through the click, which goes to
    // OnCloseClick.
    AddTextButton(scene, inside, "ReviveSkip", {0.5f, 0.0f}, {0.0f, layout::SkipY}, "No, thanks")
        .Clicked.Subscribe(&panel, &RevivePanel::OnCloseClick);
    return panel;
}
} // namespace tessel::game
