/*
 * Runs the scene, text and UI renderers over one frame and gathers their draw counts.
 */
#include "engine/render/FrameRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"

namespace tessel
{
FrameRenderer::FrameRenderer() = default;

FrameRenderer::~FrameRenderer() = default;

void FrameRenderer::RenderFrame(Engine& engine, IRenderDevice& device)
{
    // Zeroed first, so a frame without a camera reports no scene or text draws.
    Stats = FrameRenderStats{};
    Camera* camera = engine.FindObjectOfType<Camera>();
    if (camera && camera->IsActiveAndEnabled())
    {
        Scene.Render(engine, device, *camera);
        // The device counts over the whole frame, so this must be read before the text adds its
        // draws.
        Stats.SceneDrawCalls = device.GetStats().DrawCalls;
        Text.Render(engine, device, *camera);
        Stats.TextDrawCalls = Text.GetLastDrawCount();
    }
    else
    {
        // No scene is rendered on this path, so the frame is begun here for the UI.
        device.BeginFrame(Screen::Width(), Screen::Height(), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    }
    Ui.Render(engine, device);
    Stats.UiDrawCalls = Ui.GetLastDrawCount();
    device.EndFrame();
    Stats.TotalDrawCalls = device.GetStats().DrawCalls;
}

void FrameRenderer::ReleaseResources(IRenderDevice& device)
{
    Scene.ReleaseResources(device);
    Text.Release();
    Ui.Release();
    Fonts.ReleaseTextures();
}
} // namespace tessel
