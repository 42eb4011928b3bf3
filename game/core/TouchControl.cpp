/*
 * Polls the first game touch each frame and drives the game mode. A touch is accepted only in its
 * Began phase, which sets bFingerDown; later phases act only while that flag is set.
 */
#include "game/core/TouchControl.h"

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "game/core/GameMode.h"

#include <algorithm>

namespace tessel::game
{
void TouchControl::Update()
{
    if (!CanPlay || !Input::HasCurrent() || Input::Current().GameTouchCount() == 0)
    {
        return;
    }
    const Touch& touch = Input::Current().GetGameTouch(0);
    if (touch.Phase == TouchPhase::Began)
    {
        if (touch.Position.y <= static_cast<float>(Screen::Height() / 2))
        {
            bFingerDown = true;
        }
        return;
    }
    if (!bFingerDown)
    {
        return;
    }
    if (touch.Phase == TouchPhase::Cancelled)
    {
        bFingerDown = false;
        return;
    }
    game::GameMode* mode = GameMode.Get();
    if (!mode)
    {
        return;
    }
    const float width = static_cast<float>(Screen::Width());
    // With the defaults and a width of 1000, x = 750 gives 8 * 250 / 1000 = 2, while x = 1000
    // gives 4, clamped to 3.2.
    const float x = std::clamp(FieldWidth * (touch.Position.x - width * 0.5f) / width, -BorderHalf, BorderHalf);
    // Runs in the Ended frame too, so the launch starts from the finger's last position.
    mode->OnInputStarted(glm::vec3(x, 0.0f, 0.0f));
    if (touch.Phase == TouchPhase::Ended)
    {
        mode->OnInputEnded();
        bFingerDown = false;
    }
}
} // namespace tessel::game
