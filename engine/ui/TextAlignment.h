#pragma once
// Where a block of text sits in its box: one of three rows times one of three columns.
// Each line is aligned on its own horizontally; the block as a whole vertically.
namespace tessel
{
enum class TextAlignment
{
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight
};
} // namespace tessel
