/*
 * Overwrites the camera's background once; with an empty list or no camera, the existing colour
 * stays.
 */
#include "game/core/CameraColor.h"

#include "engine/core/Random.h"

namespace tessel::game
{
void CameraColor::Start()
{
    if (BackgroundColorScheme.empty() || !Cam)
    {
        return;
    }
    const int index = Random::Global().Range(0, static_cast<int>(BackgroundColorScheme.size()));
    Cam->BackgroundColor = BackgroundColorScheme[static_cast<std::size_t>(index)];
}
} // namespace tessel::game
