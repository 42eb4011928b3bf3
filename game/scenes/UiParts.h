#pragma once
// Small builders for the scenes' UI, in canvas units of the 1080 x 1920 reference canvas.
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
// An icon-font glyph in a square rect of `size`.
tessel::Image& AddGlyph(tessel::Scene& scene, tessel::Transform& parent, const char* name, glm::vec2 anchor,
                        glm::vec2 position, float size, char32_t glyph, const glm::vec4& color);
// Adds a button to `object` with the game's press animation and click sound.
tessel::Button& AddFeedbackButton(tessel::SceneObject& object, const PressFeel& feel);
} // namespace tessel::game
