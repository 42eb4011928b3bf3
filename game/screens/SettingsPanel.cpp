/*
 * Keeps three switches in step with the systems behind them and freezes the game while the dialog
 * is up. Init loads the flags and sprites; each click then flips its flag, passes the change on,
 * and updates the icon through SetSprite and ScaleImage. ShowSoundSwitches goes the other way and
 * copies the sound manager's state into the panel. OnShowStart freezes the game and OnCloseFinish
 * releases it, so restart and terms only need to call Close for that.
 */
#include "game/screens/SettingsPanel.h"

#include "engine/tween/Tweens.h"
#include "game/core/CustomUtils.h"
#include "game/core/GameMode.h"
#include "game/core/Vibro.h"
#include "game/framework/Locale.h"
#include "game/framework/SoundManager.h"
#include "game/framework/TesselSounds.h"
#include "game/platform/GameServicesController.h"
#include "game/session/GameInst.h"
#include "sdk/haptics/Haptics.h"

namespace tessel::game
{
void SettingsPanel::Init()
{
    bVibroOn = sdk::Haptics::Get().IsEnabled();
    // Without a sound manager the music and effects flags keep their earlier values, false at
    // first. Any volume other than 0 counts as on.
    if (const SoundManager* sound = SoundManager::I())
    {
        bSfxOn = sound->SFCVolume() != 0;
        bMusicOn = sound->BGMusicVolume() != 0;
    }
    SetSprite(VibroImage, VibroSprites, bVibroOn);
    SetSprite(MusicImage, MusicSprites, bMusicOn);
    SetSprite(SFXImage, SFXSprites, bSfxOn);
    SetUpServicesButton(GameServicesController::IsSignedIn());
}

void SettingsPanel::SetUpServicesButton(bool bSignedIn)
{
    if (TextLabel* label = ServicesLoginText.Get())
    {
        // The text itself while no localisation runs (the game never starts one itself).
        label->Text = Locale::GetText(bSignedIn ? "Log out" : "Log in");
    }
}

void SettingsPanel::OnShowStart()
{
    if (GameMode::Exist())
    {
        GameMode::I()->FreezeGame(true);
    }
    SmallPopUpPanel::OnShowStart();
}

void SettingsPanel::OnCloseFinish()
{
    SmallPopUpPanel::OnCloseFinish();
    if (GameMode::Exist())
    {
        GameMode::I()->FreezeGame(false);
    }
}

void SettingsPanel::OnVibroClick()
{
    bVibroOn = !bVibroOn;
    // Haptics are enabled before Vibrate is called, so that the pulse confirming the switch is not
    // asked for while they are still off.
    sdk::Haptics::Get().SetEnabled(bVibroOn);
    SetSprite(VibroImage, VibroSprites, bVibroOn);
    if (bVibroOn)
    {
        Vibro::Vibrate(VibroStrength::LIGHT);
        CustomUtils::SetVibration(1);
    }
    else
    {
        CustomUtils::SetVibration(0);
    }
    ScaleImage(VibroImage, bVibroOn);
}

void SettingsPanel::OnMusicClick()
{
    // The flag and the sound manager are each flipped rather than one copied from the other, so
    // they must agree before the click. If they had drifted apart, the icon would go on showing
    // the opposite of what is heard until Init or ShowSoundSwitches reads the volumes again.
    bMusicOn = !bMusicOn;
    if (SoundManager* sound = SoundManager::I())
    {
        sound->SwitchMuteMusic();
    }
    SetSprite(MusicImage, MusicSprites, bMusicOn);
    ScaleImage(MusicImage, bMusicOn);
}

void SettingsPanel::OnSFXClick()
{
    bSfxOn = !bSfxOn;
    SoundManager* sound = SoundManager::I();
    if (sound)
    {
        sound->SwitchMuteSFX();
    }
    SetSprite(SFXImage, SFXSprites, bSfxOn);
    if (bSfxOn && sound)
    {
        // Played after the unmute, so the click is itself the proof that effects are on; switching
        // off stays silent.
        sound->PlaySound(TesselSounds::UI_CLICK, -1);
    }
    ScaleImage(SFXImage, bSfxOn);
}

void SettingsPanel::ShowSoundSwitches()
{
    const SoundManager* sound = SoundManager::I();
    if (!sound)
    {
        return;
    }
    const bool bMusic = sound->BGMusicVolume() != 0;
    const bool bSfx = sound->SFCVolume() != 0;
    // Only a switch that differs is touched, so a call that changes nothing does not restart an
    // icon's scaling.
    if (bMusic != bMusicOn)
    {
        bMusicOn = bMusic;
        SetSprite(MusicImage, MusicSprites, bMusicOn);
        ScaleImage(MusicImage, bMusicOn);
    }
    if (bSfx != bSfxOn)
    {
        bSfxOn = bSfx;
        SetSprite(SFXImage, SFXSprites, bSfxOn);
        ScaleImage(SFXImage, bSfxOn);
    }
}

void SettingsPanel::OnRestartClick()
{
    Close();
    if (GameMode::Exist())
    {
        GameMode::I()->Restart();
    }
}

void SettingsPanel::OnTermsClick()
{
    Close();
    if (GameInst::Exist())
    {
        GameInst::I()->OnTermsLinkClick();
    }
}

void SettingsPanel::OnLogInOutClick()
{
    if (GameServicesController::IsSignedIn())
    {
        if (GameServicesController::SignOut())
        {
            // The label changes only when the call reports success; otherwise it goes on offering
            // the same action.
            SetUpServicesButton(false);
        }
        return;
    }
    if (GameServicesController::SignIn())
    {
        SetUpServicesButton(true);
    }
}

void SettingsPanel::SetSprite(const Handle<Image>& icon, const std::array<SpriteRef, 2>& sprites, bool bOn)
{
    if (Image* image = icon.Get())
    {
        sprites[bOn ? 1 : 0].ApplyTo(*image);
    }
}

void SettingsPanel::ScaleImage(const Handle<Image>& icon, bool bOn)
{
    Image* image = icon.Get();
    if (!image)
    {
        return;
    }
    Transform& transform = image->GetTransform();
    // Quick presses would otherwise leave two tweens pulling the same icon towards different
    // sizes.
    Tweens::Kill(transform);
    Tweens::ScaleTo(transform, glm::vec3(bOn ? 1.0f : OffIconScale), IconScaleSeconds).SetEase(Ease::InOutBack);
}

void SettingsPanel::RemapReferences(const CloneMap& map)
{
    SmallPopUpPanel::RemapReferences(map);
    map.Remap(ServicesLoginText);
    map.Remap(VibroImage);
    map.Remap(MusicImage);
    map.Remap(SFXImage);
}
} // namespace tessel::game
