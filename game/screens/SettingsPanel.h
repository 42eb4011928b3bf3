#pragma once
// The settings dialog: switches for vibration, music and sound effects (each an icon that
// shows its on or off sprite, and is scaled to full size when on and 0.8 when off over
// 0.5 s, InOutBack, in game time, so the scale moves on only once the game runs again),
// a restart, the terms of service, and the log-in/log-out button of the game services
// ("Log in" while signed out, "Log out" while signed in).
//
// The game is frozen (time scale 0, touch off) from the start of its opening to the end of
// its close. The switches are stored: vibration as the vibration preference, music and
// effects by the sound manager's own preferences, so they are as left after a restart.
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/ui/SmallPopUpPanel.h"
#include "game/ui/SpriteRef.h"

#include <array>

namespace tessel::game
{
class SettingsPanel : public SmallPopUpPanel
{
public:
    Handle<TextLabel> ServicesLoginText; // "Log in" or "Log out"
    Handle<Image> VibroImage;
    Handle<Image> MusicImage;
    Handle<Image> SFXImage;
    // Index 0 off, 1 on.
    std::array<SpriteRef, 2> VibroSprites;
    std::array<SpriteRef, 2> MusicSprites;
    std::array<SpriteRef, 2> SFXSprites;
    // The switches as shown.
    bool bVibroOn = false;
    bool bMusicOn = false;
    bool bSfxOn = false;

    static constexpr float OffIconScale = 0.8f;
    static constexpr float IconScaleSeconds = 0.5f; // game time

    // Reads the switches and the signed-in state into the panel; called before Show.
    void Init();

    // The panel's buttons.
    void OnVibroClick();
    void OnMusicClick();
    void OnSFXClick();
    // Closes the panel, then starts a new game.
    void OnRestartClick();
    // Closes the panel, then opens the terms of service.
    void OnTermsClick();
    void OnLogInOutClick();

    // Shows the music and effects switches as the sound manager has them now, each icon
    // scaled as a click would (the M key switches both while the panel may be open).
    void ShowSoundSwitches();

    bool FreezesGame() const override { return true; }
    void RemapReferences(const CloneMap& map) override;

protected:
    void OnShowStart() override;
    void OnCloseFinish() override;

private:
    void SetUpServicesButton(bool bSignedIn);
    static void SetSprite(const Handle<Image>& icon, const std::array<SpriteRef, 2>& sprites, bool bOn);
    static void ScaleImage(const Handle<Image>& icon, bool bOn);
};
} // namespace tessel::game
