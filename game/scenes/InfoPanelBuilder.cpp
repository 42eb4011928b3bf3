/*
 * Assembles the two message dialogs from shared popup parts. Each builder gets its panel and an
 * empty card from BuildPopup, then hangs a title, icon-and-text blocks and an OK pill on the card,
 * and stores in the panel's fields the pieces it has to reach later. The card comes back through
 * an out parameter, so BuildPopup has to run before anything is placed. The info dialog puts two
 * messages on the same spot and depends on one of them being inactive.
 */
#include "game/scenes/InfoPanelBuilder.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/scenes/UiParts.h"
#include "game/screens/InfoPanel.h"
#include "game/screens/RateUsPanel.h"

namespace tessel::game
{
namespace
{
namespace layout
{
constexpr char32_t FilmGlyph = 0xF03D;  // a video camera: the no-video message
constexpr char32_t WarnGlyph = 0xF071;  // a warning sign: the error message
constexpr char32_t StarGlyph = 0xF005;  // rate us

using popup::White;
const glm::vec4 Body{1.0f, 1.0f, 1.0f, 0.85f};
const glm::vec4 IconColor{1.0f, 0.80f, 0.30f, 1.0f};

constexpr glm::vec2 CardSize{860.0f, 900.0f};
using popup::TitleY;
using popup::TitleHeight;
using popup::TitleFont;
constexpr float IconY = -300.0f;
constexpr float IconSize = 150.0f;
constexpr float TextY = -400.0f;
constexpr float TextHeight = 220.0f;
constexpr float TextInset = 70.0f;
constexpr float TextFont = 50.0f;
constexpr float OkY = 80.0f;
constexpr glm::vec2 OkSize{520.0f, 150.0f};
constexpr float OkFont = 60.0f;
} // namespace layout

// The glyph and the wrapped message of one message object under `card`; returns its object.
SceneObject& AddMessage(Scene& scene, Transform& card, const char* name, char32_t glyph, const char* text)
{
    RectTransform& root = AddRect(scene, card, name);
    // Filling the card lets the offsets below count from the card's own edges, and gives the icon
    // and the text one parent, so that switching that object shows or hides both.
    root.FillParent();
    // The anchor is the top centre and y grows upward, so the offset is negative: -300 + 150 / 2 =
    // -225.
    AddGlyph(scene, root.GetTransform(), "Icon", {0.5f, 1.0f}, {0.0f, layout::IconY + layout::IconSize * 0.5f},
             layout::IconSize, glyph, layout::IconColor);
    RectTransform& message = AddRect(scene, root.GetTransform(), "Text");
    message.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    message.Pivot = {0.5f, 1.0f};
    message.AnchoredPosition = {0.0f, layout::TextY};
    // The anchors stretch across the card, so this x is a difference from its width, not a width:
    // 860 - 2 * 70 = 720 units for the text to wrap in.
    message.SizeDelta = {-2.0f * layout::TextInset, layout::TextHeight};
    Localize(AddLabel(message, text, layout::TextFont, layout::Body)).bWrap = true;
    return root.GetSceneObject();
}

// The OK button along the card's bottom; it closes the panel (its close button).
Button& AddOkButton(Scene& scene, Transform& card, const char* name)
{
    RectTransform& ok = AddAnchored(scene, card, name, {0.5f, 0.0f}, {0.0f, layout::OkY}, layout::OkSize);
    Image* back = ok.GetSceneObject().AddComponent<Image>();
    back->Color = popup::ActionColor;
    // Half the height, 150 / 2 = 75, rounds the ends into full half circles.
    back->CornerRadius = layout::OkSize.y * 0.5f;
    RectTransform& label = AddRect(scene, ok.GetTransform(), "Label");
    label.FillParent();
    Localize(AddLabel(label, "OK", layout::OkFont, layout::White));
    return AddFeedbackButton(ok.GetSceneObject(), WidePress);
}
} // namespace

InfoPanel& BuildInfoPanel(Scene& scene, Transform& popups)
{
    Transform* card = nullptr;
    InfoPanel& panel = BuildPopup<InfoPanel>(scene, popups, "InfoPanel", layout::CardSize, glm::vec2(0.0f), card);
    Localize(AddPopupTitle(scene, *card, "SORRY", layout::TitleY, layout::TitleHeight, layout::TitleFont));
    panel.NoAdsPanel = &AddMessage(scene, *card, "NoAdsMessage", layout::FilmGlyph,
                                   "No video is available right now. Please try again later.");
    SceneObject& error =
        AddMessage(scene, *card, "ErrorMessage", layout::WarnGlyph, "Something went wrong. Please try again later.");
    // Both messages fill the card at the same offsets and would draw over each other, so just one
    // may be active at a time.
    error.SetActive(false);
    panel.ErrorPanel = &error;
    // No handler is subscribed here: the panel is given its button through this field.
    panel.CloseButton = &AddOkButton(scene, *card, "InfoOk");
    return panel;
}

RateUsPanel& BuildRateUsPanel(Scene& scene, Transform& popups)
{
    Transform* card = nullptr;
    RateUsPanel& panel = BuildPopup<RateUsPanel>(scene, popups, "RateUsPanel", layout::CardSize, glm::vec2(0.0f), card);
    Localize(AddPopupTitle(scene, *card, "RATE US", layout::TitleY, layout::TitleHeight, layout::TitleFont));
    // The returned object is not kept, since this dialog has a single message that stays active.
    AddMessage(scene, *card, "RateMessage", layout::StarGlyph, "Enjoying Tessel? Give it a rating in the store!");
    panel.CloseButton = &AddOkButton(scene, *card, "RateUsOk");
    return panel;
}
} // namespace tessel::game
