#pragma once
// Small builders for the scenes' UI, in canvas units of the 1080 x 1920 reference canvas.
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/PopupPanel.h"

#include <glm/glm.hpp>

#include <string>

namespace tessel
{
class Button;
class Image;
class RectTransform;
class Scene;
class SceneObject;
class TextLabel;
class Transform;
} // namespace tessel

namespace tessel::game
{
// How a button answers a press: its pressed size and the overshoot of its release, as
// factors of its rest size, and their durations in seconds.
struct PressFeel
{
    float PressScale;
    float PressSeconds;
    float ReleaseScale;
    float ReleaseSeconds;
};
inline constexpr PressFeel HeaderPress{0.9f, 0.1f, 1.06f, 0.3f}; // small round and pill buttons
inline constexpr PressFeel WidePress{0.95f, 0.12f, 1.04f, 0.32f}; // wide panel buttons

// A canvas tagged "MainCanvas" with its safe-area rect; returns the safe area's transform.
tessel::Transform& BuildCanvas(tessel::Scene& scene);

// A rect under `parent` with the engine's default anchors.
tessel::RectTransform& AddRect(tessel::Scene& scene, tessel::Transform& parent, const char* name);
// A rect with a point anchor and pivot at `anchor` of its parent.
tessel::RectTransform& AddAnchored(tessel::Scene& scene, tessel::Transform& parent, const char* name,
                                   glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
// A one-line label on `rect`'s object.
tessel::TextLabel& AddLabel(tessel::RectTransform& rect, std::string text, float fontSize, const glm::vec4& color);
// Marks an authored label for the localisation (a LocaleText on its object): its text is
// its string identifier. Returns the label.
tessel::TextLabel& Localize(tessel::TextLabel& label);
// An icon-font glyph in a square rect of `size`.
tessel::Image& AddGlyph(tessel::Scene& scene, tessel::Transform& parent, const char* name, glm::vec2 anchor,
                        glm::vec2 position, float size, char32_t glyph, const glm::vec4& color);
// The look the popups share.
namespace popup
{
inline constexpr glm::vec4 Card{0.09f, 0.11f, 0.20f, 0.96f};
inline constexpr glm::vec4 TitleColor{1.0f, 0.80f, 0.30f, 1.0f};
inline constexpr glm::vec4 ActionColor{0.30f, 0.74f, 0.42f, 1.0f}; // the main button
inline constexpr float CardRadius = 56.0f;
// Where a card sits and its title in it, and the inks on a card.
inline constexpr float CardY = 20.0f;       // the card's centre above the middle
inline constexpr float TitleY = -70.0f;     // the title's top below the card's
inline constexpr float TitleHeight = 130.0f;
inline constexpr float TitleFont = 84.0f;
inline constexpr glm::vec4 White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 Dimmed{1.0f, 1.0f, 1.0f, 0.75f}; // captions
// The dimmer reaches this far past the panel on every side, so that a notch or rounded
// corners outside the safe area are darkened too, and so are the sides of a window wider
// than the portrait play area the UI lies in (up to 32:9).
inline constexpr float DimmerOverscan = 6000.0f;
} // namespace popup

// The dimming background and the card of a popup under `root`, wired to `panel`; the card
// (`size`, centred at `offset` from the middle) springs open and blocks input while it
// animates. Returns the card, for the content.
tessel::Transform& BuildPopupFrame(tessel::Scene& scene, tessel::RectTransform& root, PopupPanel& panel,
                                   glm::vec2 size, glm::vec2 offset);

// A popup of type T named `name`: an inactive rect filling `parent`, with its frame (see
// BuildPopupFrame). The panel stays when closed, to be shown again. `card` is set to the
// card's transform.
template <class T>
T& BuildPopup(tessel::Scene& scene, tessel::Transform& parent, const char* name, glm::vec2 cardSize,
              glm::vec2 cardOffset, tessel::Transform*& card)
{
    RectTransform& root = AddRect(scene, parent, name);
    root.FillParent();
    root.GetSceneObject().SetActive(false);
    T& panel = *root.GetSceneObject().template AddComponent<T>();
    panel.DeleteOnClose = false;
    card = &BuildPopupFrame(scene, root, panel, cardSize, cardOffset);
    return panel;
}

// A title along the top of a popup's card, `height` tall, its top `y` below the card's.
tessel::TextLabel& AddPopupTitle(tessel::Scene& scene, tessel::Transform& card, std::string text, float y,
                                 float height, float fontSize);

// Adds a button to `object` with the game's press animation and click sound.
tessel::Button& AddFeedbackButton(tessel::SceneObject& object, const PressFeel& feel);
} // namespace tessel::game
