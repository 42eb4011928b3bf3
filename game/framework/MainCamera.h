#pragma once
// The scene's main camera: the camera of the object tagged "MainCamera" when it is live,
// else the first live camera (the one the frame is drawn with); nullptr when there is none.
namespace tessel
{
class Camera;
class Engine;
} // namespace tessel

namespace tessel::game
{
tessel::Camera* MainCamera(const tessel::Engine& engine);
} // namespace tessel::game
