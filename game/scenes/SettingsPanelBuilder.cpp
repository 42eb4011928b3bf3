/*
 * Assembles the settings dialog in one pass, as an inactive popup whose buttons call into
 * SettingsPanel. BuildSettingsPanel first gets the card from BuildPopup and then hangs everything
 * on it: the title, close button and switch rows are placed from the card's top edge, the two
 * action buttons and the terms link from its bottom edge. AddSwitchRow and AddActionButton each
 * make one complete button and hand back two things, one as the return value and one through a
 * reference parameter. The code fills the panel's fields and subscribes its handlers, but reads
 * and stores no setting itself.
 */
#include "game/scenes/SettingsPanelBuilder.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/scenes/UiParts.h"
#include "game/screens/SettingsPanel.h"

#include <array>

namespace tessel::game
{
namespace
{
namespace layout
{
constexpr char32_t CloseGlyph = 0xF00D;     // a cross
constexpr char32_t PhoneGlyph = 0xF10B;     // vibration
constexpr char32_t MusicGlyph = 0xF001;     // music
constexpr char32_t SpeakerGlyph = 0xF028;   // sound effects
constexpr char32_t ToggleOffGlyph = 0xF204; // a switch, off
constexpr char32_t ToggleOnGlyph = 0xF205;  // a switch, on
constexpr char32_t RedoGlyph = 0xF01E;
constexpr char32_t UserGlyph = 0xF007;

using popup::White;
using popup::Dimmed;
const glm::vec4 Chip{1.0f, 1.0f, 1.0f, 0.10f};
const glm::vec4 RowChip{1.0f, 1.0f, 1.0f, 0.06f};
const glm::vec4 LinkColor{0.45f, 0.78f, 1.0f, 1.0f};
const glm::vec4 SwitchColor{1.0f, 0.80f, 0.30f, 1.0f};

// Nothing lays the card out automatically, so the offsets below have to add up by hand. Measured
// down from the card's top, the title takes 70 to 200 and the rows 250 to 742. Measured up from
// its bottom, the terms link takes 70 to 180, log-in 220 to 370 and restart 400 to 550, which puts
// the top of restart 790 below the card's top.
constexpr glm::vec2 CardSize{900.0f, 1340.0f};
using popup::CardY;
using popup::TitleY;
using popup::TitleHeight;
using popup::TitleFont;
constexpr float CloseSize = 112.0f;
constexpr float CloseGlyphSize = 60.0f;
constexpr float CloseInset = 28.0f;

constexpr float FirstRowY = -250.0f;
constexpr float RowStep = 172.0f;
constexpr glm::vec2 RowSize{780.0f, 148.0f};
constexpr float RowInset = 30.0f;
constexpr float RowGlyph = 64.0f;
constexpr float RowLabelX = 112.0f;
constexpr glm::vec2 RowLabelSize{520.0f, 100.0f}; // clear of the switch
constexpr float RowFont = 52.0f;
constexpr float SwitchGlyph = 96.0f;

constexpr float RestartY = 400.0f; // from the card's bottom
constexpr glm::vec2 ActionSize{620.0f, 150.0f};
constexpr float ActionGlyph = 68.0f;
constexpr float ActionInset = 48.0f;
constexpr float ActionLabelShift = 44.0f; // clear of the icon
constexpr float ActionFont = 58.0f;
constexpr float LoginY = 220.0f;
constexpr float TermsY = 70.0f;
constexpr glm::vec2 TermsSize{620.0f, 110.0f};
constexpr float TermsFont = 50.0f;
} // namespace layout

// A wide button with a glyph on the left and a label beside it; returns the label.
TextLabel& AddActionButton(Scene& scene, Transform& card, const char* name, float y, const glm::vec4& color,
                           char32_t glyph, const char* text, Button*& button)
{
    // Anchor and pivot are both the bottom centre, so y is the distance from the card's bottom
    // edge to the button's own bottom edge, not to its middle.
    RectTransform& rect = AddAnchored(scene, card, name, {0.5f, 0.0f}, {0.0f, y}, layout::ActionSize);
    Image* back = rect.GetSceneObject().AddComponent<Image>();
    back->Color = color;
    // Half the height gives fully round ends: 75 for a button 150 tall.
    back->CornerRadius = layout::ActionSize.y * 0.5f;
    AddGlyph(scene, rect.GetTransform(), "Icon", {0.0f, 0.5f}, {layout::ActionInset, 0.0f}, layout::ActionGlyph, glyph,
             layout::White);
    // The label spans the whole button and is then moved 44 to the right, so its centre lies 44
    // right of the button's centre. That makes room for the icon, which takes 48 to 116 from the
    // left end.
    RectTransform& label = AddRect(scene, rect.GetTransform(), "Label");
    label.FillParent();
    label.AnchoredPosition = {layout::ActionLabelShift, 0.0f};
    // The button goes out through the parameter because the return value is the label, which one
    // caller passes to Localize and the other stores in the panel.
    button = &AddFeedbackButton(rect.GetSceneObject(), WidePress);
    return AddLabel(label, text, layout::ActionFont, layout::White);
}

// One switch row; returns the row's button and sets `icon` to its switch image.
Button& AddSwitchRow(Scene& scene, Transform& card, const char* name, int index, char32_t glyph, const char* text,
                     Handle<Image>& icon)
{
    // Rows are counted from 0 downwards: index 2 gives -250 - 2 * 172 = -594, so that row ends 742
    // below the card's top. A fourth row would take 766 to 914 and run into the restart button,
    // which starts at 790.
    const float y = layout::FirstRowY - layout::RowStep * static_cast<float>(index);
    RectTransform& rect = AddAnchored(scene, card, name, {0.5f, 1.0f}, {0.0f, y}, layout::RowSize);
    Image* back = rect.GetSceneObject().AddComponent<Image>();
    back->Color = layout::RowChip;
    back->CornerRadius = layout::RowSize.y * 0.5f;
    AddGlyph(scene, rect.GetTransform(), "Icon", {0.0f, 0.5f}, {layout::RowInset, 0.0f}, layout::RowGlyph, glyph,
             layout::Dimmed);
    // In row coordinates the label takes 112 to 632 and the switch 654 to 750, which leaves 22
    // between them. A longer translation has to fit into those 520 units, as the label does not
    // wrap.
    RectTransform& label =
        AddAnchored(scene, rect.GetTransform(), "Label", {0.0f, 0.5f}, {layout::RowLabelX, 0.0f}, layout::RowLabelSize);
    Localize(AddLabel(label, text, layout::RowFont, layout::White)).Alignment = TextAlignment::Left;
    // Pivot at its centre, so that its off size (0.8) shrinks it in place.
    RectTransform& toggle = AddAnchored(scene, rect.GetTransform(), "Switch", {1.0f, 0.5f},
                                        {-layout::RowInset - layout::SwitchGlyph * 0.5f, 0.0f},
                                        glm::vec2(layout::SwitchGlyph));
    toggle.SetAnchors({1.0f, 0.5f}, {1.0f, 0.5f});
    // AddAnchored has put the pivot on the right edge; moving it to the centre makes the position
    // above refer to the centre too. That is why the position adds half the glyph to the inset:
    // -30 - 48 = -78, which leaves the switch's right edge 30 inside the row.
    toggle.Pivot = glm::vec2(0.5f);
    Image* image = toggle.GetSceneObject().AddComponent<Image>();
    image->IconGlyph = layout::ToggleOnGlyph;
    image->Color = layout::SwitchColor;
    // The panel keeps this image so that it can swap the glyph; until then the switch shows the
    // "on" glyph, whatever the setting is.
    icon = image;
    return AddFeedbackButton(rect.GetSceneObject(), WidePress);
}
} // namespace

SettingsPanel& BuildSettingsPanel(Scene& scene, Transform& popups)
{
    Transform* card = nullptr;
    SettingsPanel& panel =
        BuildPopup<SettingsPanel>(scene, popups, "SettingsPanel", layout::CardSize, {0.0f, layout::CardY}, card);
    // The card pointer is filled in by BuildPopup, so it may be dereferenced only after that call.
    Transform& inside = *card;
    Localize(AddPopupTitle(scene, inside, "SETTINGS", layout::TitleY, layout::TitleHeight, layout::TitleFont));

    RectTransform& close = AddAnchored(scene, inside, "SettingsClose", {1.0f, 1.0f},
                                       {-layout::CloseInset, -layout::CloseInset}, glm::vec2(layout::CloseSize));
    Image* closeChip = close.GetSceneObject().AddComponent<Image>();
    closeChip->Color = layout::Chip;
    closeChip->CornerRadius = layout::CloseSize * 0.5f;
    AddGlyph(scene, close.GetTransform(), "Icon", glm::vec2(0.5f), glm::vec2(0.0f), layout::CloseGlyphSize,
             layout::CloseGlyph, layout::White);
    // The close button is stored in the panel and gets no subscription here, unlike the other
    // buttons.
    panel.CloseButton = &AddFeedbackButton(close.GetSceneObject(), HeaderPress);

    // Off comes first and on second, so index 0 is off and index 1 is on. The three switches share
    // the same pair.
    const std::array<SpriteRef, 2> toggles{SpriteRef{{}, layout::ToggleOffGlyph}, SpriteRef{{}, layout::ToggleOnGlyph}};
    panel.VibroSprites = toggles;
    panel.MusicSprites = toggles;
    panel.SFXSprites = toggles;
    // The index sets the row's place on the card and has to be different for each row. The last
    // argument is the panel's own field, which the call fills before the handler is subscribed.
    AddSwitchRow(scene, inside, "VibroSwitch", 0, layout::PhoneGlyph, "VIBRATION", panel.VibroImage)
        .Clicked.Subscribe(&panel, &SettingsPanel::OnVibroClick);
    AddSwitchRow(scene, inside, "MusicSwitch", 1, layout::MusicGlyph, "MUSIC", panel.MusicImage)
        .Clicked.Subscribe(&panel, &SettingsPanel::OnMusicClick);
    AddSwitchRow(scene, inside, "SfxSwitch", 2, layout::SpeakerGlyph, "SOUND EFFECTS", panel.SFXImage)
        .Clicked.Subscribe(&panel, &SettingsPanel::OnSFXClick);

    // Set by the call below through its reference parameter, so it is valid only once that
    // statement is done.
    Button* restart = nullptr;
    Localize(AddActionButton(scene, inside, "Restart", layout::RestartY, popup::ActionColor, layout::RedoGlyph,
                             "RESTART", restart));
    restart->Clicked.Subscribe(&panel, &SettingsPanel::OnRestartClick);
    Button* login = nullptr;
    // Written by the panel ("Log in" or "Log out", through the localisation when it runs).
    panel.ServicesLoginText =
        &AddActionButton(scene, inside, "LogInOut", layout::LoginY, layout::Chip, layout::UserGlyph, "Log in", login);
    login->Clicked.Subscribe(&panel, &SettingsPanel::OnLogInOutClick);

    RectTransform& terms = AddAnchored(scene, inside, "SettingsTerms", {0.5f, 0.0f}, {0.0f, layout::TermsY},
                                       layout::TermsSize);
    Image* termsChip = terms.GetSceneObject().AddComponent<Image>();
    termsChip->Color = glm::vec4(0.0f); // the whole strip takes the tap
    RectTransform& termsText = AddRect(scene, terms.GetTransform(), "Label");
    termsText.FillParent();
    Localize(AddLabel(termsText, "Terms of Service", layout::TermsFont, layout::LinkColor));
    AddFeedbackButton(terms.GetSceneObject(), WidePress).Clicked.Subscribe(&panel, &SettingsPanel::OnTermsClick);
    return panel;
}
} // namespace tessel::game
