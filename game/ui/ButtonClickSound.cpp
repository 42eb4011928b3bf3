/*
 * Finds the Button beside it in Start, listens to its Clicked event until OnDestroy and asks the
 * sound manager for a sound on each click.
 */
#include "game/ui/ButtonClickSound.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/framework/SoundManager.h"
#include "game/framework/TesselSounds.h"

namespace tessel::game
{
void ButtonClickSound::Start()
{
    // The member Button hides the type's name here, hence the tessel:: prefix.
    Button = Handle<tessel::Button>(GetComponent<tessel::Button>());
    if (tessel::Button* button = Button.Get())
    {
        button->Clicked.Subscribe(this, &ButtonClickSound::OnClick);
    }
}

void ButtonClickSound::OnDestroy()
{
    if (tessel::Button* button = Button.Get())
    {
        button->Clicked.Unsubscribe(this, &ButtonClickSound::OnClick);
    }
}

void ButtonClickSound::OnClick()
{
    if (SoundManager* sounds = SoundManager::I())
    {
        sounds->PlaySound(TesselSounds::UI_CLICK, -1);
    }
}
} // namespace tessel::game
