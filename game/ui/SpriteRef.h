#pragma once
// A picture an Image can show: a sprite by name or a glyph of the icon font (the glyph
// wins when both are set, as in Image). Screens keep these in arrays (a perk's picture, a
// switch's off and on icons) and put one on an Image.
#include "engine/ui/Image.h"

#include <string>

namespace tessel::game
{
struct SpriteRef
{
    std::string SpriteName;
    char32_t IconGlyph = 0;

    void ApplyTo(Image& image) const
    {
        image.SpriteName = SpriteName;
        image.IconGlyph = IconGlyph;
    }
    friend bool operator==(const SpriteRef&, const SpriteRef&) = default;
};
} // namespace tessel::game
