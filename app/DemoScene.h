#pragma once
// The placeholder scene shown until the game's scene drawing exists: a floor and two
// cubes turning under a directional light, drawn straight through the render device as
// one instanced batch, seen by a camera object it adds to the engine.
#include "engine/render/RenderDevice.h"

namespace tessel
{
class Camera;
class Engine;

class DemoScene
{
public:
    DemoScene(Engine& engine, IRenderDevice& device);
    ~DemoScene();
    DemoScene(const DemoScene&) = delete;
    DemoScene& operator=(const DemoScene&) = delete;

    // False when the device could not build the shader (the frame is then only cleared).
    bool IsReady() const { return Shader != 0 && Cube != 0; }
    // One whole frame (BeginFrame to EndFrame) at the screen's size, at `seconds` of game time.
    void DrawFrame(double seconds);

private:
    IRenderDevice& Device;
    Camera* View = nullptr;
    GpuHandle Shader = 0;
    GpuHandle Cube = 0;
};
} // namespace tessel
