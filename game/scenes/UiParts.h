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
class TextLabel;
class Transform;
} // namespace tessel

namespace tessel::game
{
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
// Adds the game's press animation and click sound to the button's object.
void AddButtonFeedback(tessel::Button& button);
} // namespace tessel::game
