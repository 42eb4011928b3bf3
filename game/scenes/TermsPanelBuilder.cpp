/*
 * Assembles the terms dialog whose three buttons call into the game session instead of the panel,
 * which is a plain PopupPanel with no handlers of its own. BuildTermsPanel gets an inactive popup
 * and its card from BuildPopup, then adds the title, the text and the links from the top down and
 * the accept button from the bottom up. Taps go straight to GameInst, so the session has to live
 * as long as the buttons can be pressed.
 */
#include "game/scenes/TermsPanelBuilder.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/scenes/UiParts.h"
#include "game/session/GameInst.h"
#include "game/ui/PopupPanel.h"

namespace tessel::game
{
namespace
{
namespace layout
{
using popup::White;
const glm::vec4 Body{1.0f, 1.0f, 1.0f, 0.85f};
const glm::vec4 LinkColor{0.45f, 0.78f, 1.0f, 1.0f};
const glm::vec4 LinkChip{1.0f, 1.0f, 1.0f, 0.08f};

// The parts are stacked by hand, measured down from the card's top: title 80 to 200, text 230 to
// 590, links 620 to 740 and 770 to 890. The accept button, placed from the bottom, comes out at
// 920 to 1090, so a third link at the same step would land on it.
constexpr glm::vec2 CardSize{920.0f, 1180.0f};
constexpr float Inset = 70.0f;
constexpr float TitleY = -80.0f;
constexpr float TitleHeight = 120.0f;
constexpr float TitleFont = 76.0f;
constexpr float TextY = -230.0f;
constexpr float TextHeight = 360.0f;
constexpr float TextFont = 48.0f;
constexpr float FirstLinkY = -620.0f;
constexpr float LinkStep = 150.0f;
constexpr glm::vec2 LinkSize{700.0f, 120.0f};
constexpr float LinkFont = 50.0f;
constexpr float AcceptY = 90.0f;
constexpr glm::vec2 AcceptSize{620.0f, 170.0f};
constexpr float AcceptFont = 60.0f;
} // namespace layout

// Both texts also serve as identifiers for the localisation, so changing the wording here changes
// the string that is looked up.
constexpr const char* Greeting = "Welcome to Tessel!";
constexpr const char* Explanation = "Before you play, please read our Terms of Service and Privacy Policy. "
                                    "By tapping Accept you agree to them.";

Button& AddLink(Scene& scene, Transform& card, const char* name, float y, const char* text)
{
    RectTransform& rect = AddAnchored(scene, card, name, {0.5f, 1.0f}, {0.0f, y}, layout::LinkSize);
    Image* chip = rect.GetSceneObject().AddComponent<Image>();
    chip->Color = layout::LinkChip;
    chip->CornerRadius = layout::LinkSize.y * 0.5f;
    RectTransform& label = AddRect(scene, rect.GetTransform(), "Label");
    label.FillParent();
    Localize(AddLabel(label, text, layout::LinkFont, layout::LinkColor));
    return AddFeedbackButton(rect.GetSceneObject(), WidePress);
}
} // namespace

PopupPanel& BuildTermsPanel(Scene& scene, Transform& safeArea, GameInst& session)
{
    Transform* card = nullptr;
    PopupPanel& panel = BuildPopup<PopupPanel>(scene, safeArea, "TermsPanel", layout::CardSize, glm::vec2(0.0f), card);
    Transform& inside = *card;
    Localize(AddPopupTitle(scene, inside, Greeting, layout::TitleY, layout::TitleHeight, layout::TitleFont));

    RectTransform& text = AddRect(scene, inside, "Text");
    // The anchors stretch the text across the card, so the width in SizeDelta is a difference from
    // the card's width: -2 * 70 on a 920 card leaves 780, with 70 free on each side. The height is
    // a plain 360.
    text.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    text.Pivot = {0.5f, 1.0f};
    text.AnchoredPosition = {0.0f, layout::TextY};
    text.SizeDelta = {-2.0f * layout::Inset, layout::TextHeight};
    TextLabel& body = Localize(AddLabel(text, Explanation, layout::TextFont, layout::Body));
    // AddLabel turns wrapping off, and this is the one text here that needs several lines.
    body.bWrap = true;

    AddLink(scene, inside, "TermsLink", layout::FirstLinkY, "Terms of Service")
        .Clicked.Subscribe(&session, &GameInst::OnTermsLinkClick);
    AddLink(scene, inside, "PrivacyLink", layout::FirstLinkY - layout::LinkStep, "Privacy Policy")
        .Clicked.Subscribe(&session, &GameInst::OnPrivacyLinkClick);

    RectTransform& accept =
        AddAnchored(scene, inside, "AcceptTerms", {0.5f, 0.0f}, {0.0f, layout::AcceptY}, layout::AcceptSize);
    Image* acceptBack = accept.GetSceneObject().AddComponent<Image>();
    acceptBack->Color = popup::ActionColor;
    acceptBack->CornerRadius = layout::AcceptSize.y * 0.5f;
    RectTransform& acceptText = AddRect(scene, accept.GetTransform(), "Label");
    acceptText.FillParent();
    Localize(AddLabel(acceptText, "ACCEPT", layout::AcceptFont, layout::White));
    // Accepting goes to OnTermsClick, while the link to the terms goes to OnTermsLinkClick. The
    // names are close, and swapping them would make reading the terms count as accepting them.
    AddFeedbackButton(accept.GetSceneObject(), WidePress).Clicked.Subscribe(&session, &GameInst::OnTermsClick);
    return panel;
}
} // namespace tessel::game
