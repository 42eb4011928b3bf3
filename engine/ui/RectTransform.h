#pragma once
// The placement of a UI element inside its parent's rect, beside the object's Transform.
// The parent rect is that of the nearest ancestor with a RectTransform, or the canvas
// when that ancestor is a root canvas's object (a root canvas's own RectTransform is
// ignored: the canvas covers the screen). Layout, in the parent's units:
//   anchor rect   = parent rect's corners interpolated by AnchorMin and AnchorMax;
//   size          = anchor rect size + SizeDelta;
//   pivot point   = lerp(anchor rect min, max, Pivot) + AnchoredPosition;
//   own rect      = size placed so that the pivot point sits at Pivot within it.
// So stretched anchors (min != max on an axis) grow and shrink with the parent, and a
// point anchor keeps SizeDelta as the size. The Transform's local scale (x, y) scales the
// rect and everything under it about the pivot; its position and rotation are not used
// by the UI. Values are derived from the parent chain on each read.
#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

#include <glm/glm.hpp>

namespace tessel
{
class Canvas;

// A rect in its own units and the map from those units to canvas units:
// canvas point = Origin + Scale * local point.
struct UiFrame
{
    UiRect Local;
    glm::vec2 Origin{0.0f};
    glm::vec2 Scale{1.0f};

    // The rect in canvas units.
    UiRect CanvasRect() const;
};

class RectTransform final : public Component
{
public:
    glm::vec2 AnchorMin{0.5f};
    glm::vec2 AnchorMax{0.5f};
    glm::vec2 Pivot{0.5f};
    glm::vec2 AnchoredPosition{0.0f};
    glm::vec2 SizeDelta{100.0f};

    void SetAnchors(glm::vec2 min, glm::vec2 max)
    {
        AnchorMin = min;
        AnchorMax = max;
    }
    // Fills the parent rect exactly: anchors at its corners, no offsets.
    void FillParent();

    // The own rect in own units, relative to the pivot point.
    UiRect GetRect() const;
    glm::vec2 GetSize() const { return GetRect().Size(); }
    // The own rect in canvas units, after every scale above it.
    UiRect GetCanvasRect() const;
    // The own rect in screen pixels (zero size when not under a canvas).
    UiRect GetScreenRect() const;
    // The root canvas this element lays out in, or nullptr.
    Canvas* GetCanvas() const;
    // The frame of this element laid out in `parent`, the frame its parent's children lay
    // out in (for a walk down the tree that knows it already; ignores a root canvas here).
    UiFrame FrameIn(const UiFrame& parent) const;
};
} // namespace tessel
