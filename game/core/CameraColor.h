#pragma once
// Gives the camera a background colour picked at random from a list, once, before the
// first frame.
#include "engine/core/Component.h"
#include "engine/render/Camera.h"

#include <glm/glm.hpp>

#include <vector>

namespace tessel::game
{
class CameraColor : public Component
{
public:
    std::vector<glm::vec4> BackgroundColorScheme;
    Handle<Camera> Cam;

    void Start() override;
    void RemapReferences(const CloneMap& map) override { map.Remap(Cam); }
};
} // namespace tessel::game
