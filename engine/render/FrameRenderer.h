#pragma once
// Draws a whole frame of an engine through a device, in order: the 3D scene seen by the
// main camera (cleared to its background colour), the 3D text labels over it, then the
// UI in screen space; then ends the frame. The main camera is the first live Camera of
// the loaded scenes; without one the frame is cleared to black and only the UI is drawn.
// The device must outlive the renderer (or see ReleaseResources).
#include "engine/render/RenderDevice.h"
#include "engine/render/scene/SceneRenderer.h"
#include "engine/render/text/FontLibrary.h"
#include "engine/render/text/TextRenderer3D.h"
#include "engine/render/ui/UiRenderer.h"

namespace tessel
{
class Engine;

// Draw calls of the last frame, by part.
struct FrameRenderStats
{
    int SceneDrawCalls = 0;
    int TextDrawCalls = 0;
    int UiDrawCalls = 0;
    int TotalDrawCalls = 0;
};

class FrameRenderer
{
public:
    FrameRenderer();
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    void RenderFrame(Engine& engine, IRenderDevice& device);
    void ReleaseResources(IRenderDevice& device);

    SceneRenderer& GetScene() { return Scene; }
    TextRenderer3D& GetText() { return Text; }
    UiRenderer& GetUi() { return Ui; }
    FontLibrary& GetFonts() { return Fonts; }
    const FrameRenderStats& GetStats() const { return Stats; }

private:
    FontLibrary Fonts;
    SceneRenderer Scene;
    TextRenderer3D Text{Fonts};
    UiRenderer Ui{Fonts};
    FrameRenderStats Stats;
};
} // namespace tessel
