#include "game/screens/PanelKeys.h"

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/framework/SoundManager.h"
#include "game/screens/GameUI.h"
#include "game/screens/SettingsPanel.h"
#include "game/ui/Panel.h"

namespace tessel::game
{
void PanelKeys::Update()
{
    if (!Input::HasCurrent())
    {
        return;
    }
    const Input& input = Input::Current();
    if (input.WasBackPressed())
    {
        OnBackKey();
    }
    if (input.WasKeyPressed(MuteKey))
    {
        OnMuteKey();
    }
}

void PanelKeys::OnBackKey()
{
    if (Panel* top = Panel::FindTop(GetSceneObject().GetEngine()))
    {
        // The control's own click: its sound and every listener run as for a tap.
        if (Button* control = top->UsableCloseControl())
        {
            control->Clicked.Raise();
        }
        return;
    }
    if (GameUI* ui = Ui.Get())
    {
        ui->OnSettingsClick();
    }
}

void PanelKeys::OnMuteKey()
{
    SoundManager* sound = SoundManager::I();
    if (!sound)
    {
        return;
    }
    const bool bSfxOn = sound->SFCVolume() != 0;
    const bool bMusicOn = sound->BGMusicVolume() != 0;
    const bool bAnyOn = bSfxOn || bMusicOn;
    // Each switch that differs from the goal (all off when any is on, all on otherwise).
    if (bSfxOn == bAnyOn)
    {
        sound->SwitchMuteSFX();
    }
    if (bMusicOn == bAnyOn)
    {
        sound->SwitchMuteMusic();
    }
    const GameUI* ui = Ui.Get();
    SettingsPanel* settings = ui ? ui->SettingsPanel.Get() : nullptr;
    if (settings && settings->IsPanelShown)
    {
        settings->ShowSoundSwitches();
    }
}
} // namespace tessel::game
