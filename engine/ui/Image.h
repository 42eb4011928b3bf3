#pragma once
// A drawn rectangle: a solid colour (with rounded corners when CornerRadius > 0), a
// sprite by name, or a glyph of the icon font, tinted by Color.
#include "engine/ui/Graphic.h"

#include <string>

namespace tessel
{
enum class ImageFill
{
    Solid,
    Sprite,
    Glyph
};

class Image final : public Graphic
{
public:
    float CornerRadius = 0.0f; // canvas units
    std::string SpriteName;
    char32_t IconGlyph = 0; // code point in the icon font; 0 for none

    // What is drawn: the glyph when set, else the sprite when named, else solid colour.
    ImageFill GetFill() const
    {
        return IconGlyph != 0 ? ImageFill::Glyph : (SpriteName.empty() ? ImageFill::Solid : ImageFill::Sprite);
    }
};
} // namespace tessel
