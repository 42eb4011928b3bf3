/*
 * Plays a sound when its object is enabled or disabled or its button is clicked, with Play as the
 * common gate for the on-screen test and empty names. OnEnable subscribes to the button and
 * OnDisable unsubscribes.
 */
#include "game/framework/PlayAudio.h"

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/framework/Audio.h"
#include "game/framework/MainCamera.h"

namespace tessel::game
{
void PlayAudio::OnEnable()
{
    if (!OnClickSound.empty())
    {
        if (Button* button = GetComponent<Button>())
        {
            button->Clicked.Subscribe(this, &PlayAudio::OnClick);
        }
    }
    Play(OnEnableSound);
}

void PlayAudio::OnDisable()
{
    // Does not look at OnClickSound, so a subscription is removed even if the name was emptied
    // since.
    if (Button* button = GetComponent<Button>())
    {
        button->Clicked.Unsubscribe(this, &PlayAudio::OnClick);
    }
    Play(OnDisableSound);
}

void PlayAudio::OnClick() { Play(OnClickSound); }

bool PlayAudio::IsOnScreen() const
{
    Camera* camera = MainCamera(GetSceneObject().GetEngine());
    if (!camera)
    {
        // Without a camera no position can be tested, so the sound is let through.
        return true;
    }
    const glm::vec3 point = camera->WorldToScreenPoint(GetTransform().GetPosition());
    // The bounds are exclusive: at width 1920, x = 0 and x = 1920 both count as outside.
    return point.x > 0.0f && point.x < static_cast<float>(Screen::Width()) && point.y > 0.0f &&
           point.y < static_cast<float>(Screen::Height());
}

void PlayAudio::Play(const std::string& name) const
{
    if (bOnScreenOnly && !IsOnScreen())
    {
        return;
    }
    if (name.empty())
    {
        return;
    }
    if (Audio* audio = Audio::I())
    {
        audio->PlaySound(name, -1);
    }
}
} // namespace tessel::game
