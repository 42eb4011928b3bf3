#pragma once
// Buttons the game's offer panels share, in canvas units of the 1080 x 1920 reference
// canvas; each squashes while pressed and clicks (AddFeedbackButton).
#include "game/scenes/UiParts.h"

namespace tessel::game
{
// A wide pill of the action colour at `anchor` of `card`, moved by `position`, with a glyph
// at its left and `text` beside it.
tessel::Button& AddActionButton(tessel::Scene& scene, tessel::Transform& card, const char* name, glm::vec2 anchor,
                                glm::vec2 position, char32_t glyph, const char* text);
// A quiet text-only button (a "no, thanks").
tessel::Button& AddTextButton(tessel::Scene& scene, tessel::Transform& card, const char* name, glm::vec2 anchor,
                              glm::vec2 position, const char* text);
// A round chip with a glyph, `size` across.
tessel::Button& AddChipButton(tessel::Scene& scene, tessel::Transform& card, const char* name, glm::vec2 anchor,
                              glm::vec2 position, float size, char32_t glyph);

namespace glyphs
{
inline constexpr char32_t Film = 0xF008;
inline constexpr char32_t Close = 0xF00D;
inline constexpr char32_t Certificate = 0xF0A3; // a rosette, around the bomb gift
inline constexpr char32_t Sun = 0xF185;         // rays, around the doubler gift
inline constexpr char32_t Circle = 0xF111;
inline constexpr char32_t Heart = 0xF004;
} // namespace glyphs
} // namespace tessel::game
