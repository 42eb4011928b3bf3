#pragma once
// The root of a UI tree. It covers the screen's play area (Screen::PlayArea: the whole
// screen, or a centred portrait strip of a wide one) and lays its tree out in canvas units,
// scaled from a reference resolution: one canvas unit is GetScaleFactor() pixels, and
// canvas point (0, 0) is the play area's bottom-left corner.
//   FitInside (default): scale = min(area / reference) over both axes, so the whole
//     reference rectangle fits in the area and the canvas is at least as large as the
//     reference on both axes (in a wider area it is wider, in a taller one taller).
//   MatchWidthOrHeight: scale = 2^lerp(log2(area.x / ref.x), log2(area.y / ref.y),
//     MatchFactor): 0 matches the width, 1 the height, between them a blend.
// A reference resolution that is not positive on both axes is a content error: it is
// logged once and the canvas uses a scale of 1.
// Only a root canvas (no canvas above it) scales and covers the play area; a canvas inside
// another canvas's tree is laid out as a plain rect of that tree. Canvases draw, and take
// input, in order of SortOrder, then in the order they were enabled (later on top).
#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

#include <glm/glm.hpp>

#include <vector>

namespace tessel
{
enum class CanvasScaleMode
{
    FitInside,
    MatchWidthOrHeight
};

class Canvas final : public Component
{
public:
    glm::vec2 ReferenceResolution{1080.0f, 1920.0f};
    CanvasScaleMode ScaleMode = CanvasScaleMode::FitInside;
    float MatchFactor = 0.0f; // MatchWidthOrHeight: 0 width, 1 height
    int SortOrder = 0;

    // Pixels per canvas unit.
    float GetScaleFactor() const;
    // The size in pixels of the area the canvas covers (the play area, at least 1 x 1).
    glm::vec2 GetScreenSize() const;
    // The screen pixel under canvas point (0, 0).
    glm::vec2 GetScreenOrigin() const;
    // The canvas's extent in canvas units: the area's size divided by the scale factor.
    glm::vec2 GetSize() const;
    UiRect GetRect() const { return {glm::vec2(0.0f), GetSize()}; }
    glm::vec2 ScreenToCanvas(glm::vec2 pixels) const { return (pixels - GetScreenOrigin()) / GetScaleFactor(); }
    glm::vec2 CanvasToScreen(glm::vec2 point) const { return point * GetScaleFactor() + GetScreenOrigin(); }
    bool IsRootCanvas() const;

    void OnEnable() override;
    void OnDisable() override;

    // The live root canvases, bottom first.
    static void GetRootCanvasesInDrawOrder(std::vector<Canvas*>& out);

private:
    mutable bool bReportedBadReference = false;
    unsigned long long EnableSerial = 0;
};
} // namespace tessel
