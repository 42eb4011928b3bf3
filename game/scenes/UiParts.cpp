/*
 * Supplies the building blocks from which the scenes put their UI together. Nearly everything
 * starts in AddRect, which creates an object under its parent and gives it a RectTransform;
 * AddAnchored adds a placement to that, and AddGlyph puts an icon on top. Labels, localisation and
 * buttons are added as further components to an object that already exists. BuildPopupFrame joins
 * these pieces into a backdrop and a card and stores them in the PopupPanel it is given. No state
 * is kept between calls.
 */
#include "game/scenes/UiParts.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/framework/LocaleText.h"
#include "game/ui/ButtonAnimation.h"
#include "game/ui/ButtonClickSound.h"
#include "game/ui/UISafeArea.h"

namespace tessel::game
{
Transform& BuildCanvas(Scene& scene)
{
    SceneObject& canvasObject = scene.CreateObject("MainCanvas");
    canvasObject.SetTag("MainCanvas");
    canvasObject.AddComponent<Canvas>();
    SceneObject& safeAreaObject = scene.CreateObject("SafeArea");
    safeAreaObject.GetTransform().SetParent(&canvasObject.GetTransform(), false);
    safeAreaObject.AddComponent<RectTransform>()->FillParent();
    safeAreaObject.AddComponent<UISafeArea>();
    return safeAreaObject.GetTransform();
}

RectTransform& AddRect(Scene& scene, Transform& parent, const char* name)
{
    SceneObject& object = scene.CreateObject(name);
    object.GetTransform().SetParent(&parent, false);
    return *object.AddComponent<RectTransform>();
}

RectTransform& AddAnchored(Scene& scene, Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                           glm::vec2 size)
{
    RectTransform& rect = AddRect(scene, parent, name);
    // With both anchors on one point, SizeDelta is the size itself, and with the pivot on the same
    // point, position is the gap between matching edges. Anchor {0.5, 1}, position {0, -250} and
    // height 148 cover 250 to 398 below the parent's top. A caller that changes the pivot
    // afterwards also changes what position refers to.
    rect.SetAnchors(anchor, anchor);
    rect.Pivot = anchor;
    rect.AnchoredPosition = position;
    rect.SizeDelta = size;
    return rect;
}

TextLabel& AddLabel(RectTransform& rect, std::string text, float fontSize, const glm::vec4& color)
{
    TextLabel* label = rect.GetSceneObject().AddComponent<TextLabel>();
    label->Text = std::move(text);
    label->FontSize = fontSize;
    label->Color = color;
    // One line is the default here; a caller with a longer text sets bWrap again on the returned
    // label.
    label->bWrap = false;
    return *label;
}

TextLabel& Localize(TextLabel& label)
{
    // The component is given no reference to the label, so it has to sit on the same object.
    // Callers pass a label whose text is already set, since that text is the identifier.
    label.GetSceneObject().AddComponent<LocaleText>();
    return label;
}

Image& AddGlyph(Scene& scene, Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 position, float size,
                char32_t glyph, const glm::vec4& color)
{
    RectTransform& rect = AddAnchored(scene, parent, name, anchor, position, glm::vec2(size));
    Image* image = rect.GetSceneObject().AddComponent<Image>();
    image->IconGlyph = glyph;
    image->Color = color;
    return *image;
}

Transform& BuildPopupFrame(Scene& scene, RectTransform& root, PopupPanel& panel, glm::vec2 size, glm::vec2 offset)
{
    RectTransform& dimmer = AddRect(scene, root.GetTransform(), "Background");
    dimmer.FillParent();
    // On a stretched rect SizeDelta is added to the parent's size, so 2 * 6000 makes the dimmer
    // 12000 wider and taller, 6000 on each side.
    dimmer.SizeDelta = glm::vec2(2.0f * popup::DimmerOverscan);
    Image* background = dimmer.GetSceneObject().AddComponent<Image>();
    background->Color = glm::vec4(0.0f); // the panel fades its alpha in
    panel.Background = background;

    RectTransform& content = AddAnchored(scene, root.GetTransform(), "Content", glm::vec2(0.5f), offset, size);
    // The panel animates the card through these fields, so the scaled rect and the canvas group
    // both belong to the card and leave the dimmer out.
    panel.ScalableRect = &content;
    panel.InnerCGroup = content.GetSceneObject().AddComponent<CanvasGroup>();
    Image* card = content.GetSceneObject().AddComponent<Image>();
    card->Color = popup::Card;
    card->CornerRadius = popup::CardRadius;
    return content.GetTransform();
}

TextLabel& AddPopupTitle(Scene& scene, Transform& card, std::string text, float y, float height, float fontSize)
{
    RectTransform& title = AddRect(scene, card, "Title");
    // Stretched across the card's top edge, so a width of 0 in SizeDelta means the full card
    // width. The text is not marked for the localisation here; callers that want that wrap the
    // call in Localize.
    title.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    title.Pivot = {0.5f, 1.0f};
    title.AnchoredPosition = {0.0f, y};
    title.SizeDelta = {0.0f, height};
    return AddLabel(title, std::move(text), fontSize, popup::TitleColor);
}

Button& AddFeedbackButton(SceneObject& object, const PressFeel& feel)
{
    Button& button = *object.AddComponent<Button>();
    ButtonAnimation* animation = object.AddComponent<ButtonAnimation>();
    // These fields take factors, not percentages, despite their names: with WidePress a button 620
    // wide shrinks to 589 and overshoots to about 645 on release.
    animation->pressScalePerc = feel.PressScale;
    animation->pressDurationSec = feel.PressSeconds;
    animation->releaseScalePerc = feel.ReleaseScale;
    animation->releaseDurationSec = feel.ReleaseSeconds;
    // The click sound finds the button on its object before the first frame.
    object.AddComponent<ButtonClickSound>();
    return button;
}
} // namespace tessel::game
