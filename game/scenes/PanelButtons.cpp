/*
 * Builds the three button shapes that the offer panels share. All follow one path: an anchored
 * rect, an Image on that same object as the face, a glyph or label as a child, and finally
 * AddFeedbackButton on the rect's object, whose button is returned. No click handler is attached,
 * so each caller subscribes its own.
 */
#include "game/scenes/PanelButtons.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace tessel::game
{
namespace
{
using popup::White;
const glm::vec4 Quiet{1.0f, 1.0f, 1.0f, 0.62f};
const glm::vec4 Chip{1.0f, 1.0f, 1.0f, 0.10f};
constexpr glm::vec2 ActionSize{640.0f, 170.0f};
constexpr float ActionGlyph = 76.0f;
constexpr float ActionInset = 52.0f;
constexpr float ActionLabelShift = 48.0f; // clear of the icon
constexpr float ActionFont = 60.0f;
constexpr glm::vec2 TextButtonSize{520.0f, 110.0f};
constexpr float TextButtonFont = 50.0f;
// The glyph's share of the chip's width, so it scales along: a chip 100 across gets a glyph of 55.
constexpr float ChipGlyphShare = 0.55f;
} // namespace

Button& AddActionButton(Scene& scene, Transform& card, const char* name, glm::vec2 anchor, glm::vec2 position,
                        char32_t glyph, const char* text)
{
    RectTransform& rect = AddAnchored(scene, card, name, anchor, position, ActionSize);
    Image* back = rect.GetSceneObject().AddComponent<Image>();
    back->Color = popup::ActionColor;
    // Half of 170 is 85, which makes the ends of the pill round; tied to the height, it stays
    // right if ActionSize changes.
    back->CornerRadius = ActionSize.y * 0.5f;
    AddGlyph(scene, rect.GetTransform(), "Icon", {0.0f, 0.5f}, {ActionInset, 0.0f}, ActionGlyph, glyph, White);
    RectTransform& label = AddRect(scene, rect.GetTransform(), "Label");
    label.FillParent();
    // The label keeps the pill's full size and slides right as a whole, so its rect reaches 48
    // units past the pill's right end.
    label.AnchoredPosition = {ActionLabelShift, 0.0f};
    Localize(AddLabel(label, text, ActionFont, White));
    return AddFeedbackButton(rect.GetSceneObject(), WidePress);
}

Button& AddTextButton(Scene& scene, Transform& card, const char* name, glm::vec2 anchor, glm::vec2 position,
                      const char* text)
{
    RectTransform& rect = AddAnchored(scene, card, name, anchor, position, TextButtonSize);
    // An invisible face: the whole strip takes the press, not only the letters.
    Image* face = rect.GetSceneObject().AddComponent<Image>();
    face->Color = glm::vec4(0.0f);
    RectTransform& label = AddRect(scene, rect.GetTransform(), "Label");
    label.FillParent();
    Localize(AddLabel(label, text, TextButtonFont, Quiet));
    return AddFeedbackButton(rect.GetSceneObject(), WidePress);
}

Button& AddChipButton(Scene& scene, Transform& card, const char* name, glm::vec2 anchor, glm::vec2 position,
                      float size, char32_t glyph)
{
    RectTransform& rect = AddAnchored(scene, card, name, anchor, position, glm::vec2(size));
    Image* chip = rect.GetSceneObject().AddComponent<Image>();
    chip->Color = Chip;
    // Half the side of a square rect turns it into a circle at whatever size the caller passes.
    chip->CornerRadius = size * 0.5f;
    AddGlyph(scene, rect.GetTransform(), "Icon", glm::vec2(0.5f), glm::vec2(0.0f), size * ChipGlyphShare, glyph, White);
    // Uses the header buttons' press setting, while the two wide shapes above use WidePress.
    return AddFeedbackButton(rect.GetSceneObject(), HeaderPress);
}
} // namespace tessel::game
