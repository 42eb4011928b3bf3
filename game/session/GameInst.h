#pragma once
// The application session: lives from the first scene to the end of the run (kept across
// scene loads), starts the platform services, shows the terms panel on the very first run,
// opens the game scene, hands the saved game to the game mode, saves it when the
// application is paused, reports the end of each game and asks the store for a review.
//
// The saved game is one string preference, "SI": the record's JSON text XOR CryptoKey(),
// in Base64. A stored text that cannot be read (not Base64, not JSON, not a record, or
// scrambled with another key) is copied to "SI.unreadable" before the game goes on as
// for a missing record, so that the next save does not destroy it.
#include "engine/core/Handle.h"
#include "engine/core/SceneManager.h"
#include "engine/routine/Routine.h"
#include "game/core/IGameSession.h"
#include "game/framework/AManager.h"
#include "game/core/AllSaveInfo.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessel::game
{
class Ads;
class Analytics;
class GameMode;
class GameNotificationsManager;
class PopupPanel;
class SoundManager;
class TesselSounds;

class GameInst : public AManager<GameInst>, public IGameSession
{
public:
    static constexpr std::string_view MainScene = "MyMain";
    static constexpr std::string_view SaveKey = "SI";
    static constexpr std::string_view UnreadableSaveKey = "SI.unreadable";
    // The channel of the return invitations.
    static constexpr std::string_view NotificationChannel = "vexagleetessel";

    // The first-run terms panel (first scene); its accept button calls OnTermsClick.
    tessel::Handle<game::PopupPanel> TermsPanel;
    // The ad coordinator (first scene).
    tessel::Handle<game::Ads> Ads;
    // The sound manager and the game's sound bank (first scene).
    tessel::Handle<game::SoundManager> Sounds;
    tessel::Handle<game::TesselSounds> MSounds;
    // The analytics fan-out (first scene).
    tessel::Handle<game::Analytics> Analytics;
    // The return invitations (first scene).
    tessel::Handle<game::GameNotificationsManager> GameNotificationsManager;
    // The saved-game record in memory; created on the first load or save.
    std::optional<AllSaveInfo> UserInfo;
    // The game mode of the game scene; set by StartNewSession or looked up.
    tessel::Handle<game::GameMode> GameMode;

    // Loads the game scene, replacing the current one.
    void OnTermsClick();
    // Open the publisher's terms-of-service and privacy-policy pages (build settings
    // TermsOfServiceUrl and PrivacyPolicyUrl).
    void OnTermsLinkClick();
    void OnPrivacyLinkClick();
    void OnSceneLoaded(tessel::Scene& scene, tessel::LoadSceneMode mode);
    // Remembers GM and loads the saved game; true when no saved field was restored, so
    // the game mode lays out a new start.
    bool StartNewSession(game::GameMode& GM) override;
    // Writes "SI". With bOnClose the field, score and largest power of the game in
    // progress are stored; without, score and largest power are 0 and the field is kept.
    // Does nothing without a game mode or registry, before that game mode has started its
    // session (the stored game is not read yet), or with bOnClose after a game over.
    void SaveGame(bool bOnClose);
    // The stored record keeps best score and perk stock, with no field.
    void DeleteSaveInfo() override;
    // Reads "SI" and hands it to the game mode; true when a field was restored.
    bool LoadOldGame();
    // True while the preference store holds no saved game ("SI").
    static bool IsFirstTime();
    // The per-installation key of the saved game: the text of "MB280XGHJ" (made on first
    // use) followed by the 12-character build setting SaveKeySuffix.
    static std::string CryptoKey();
    void RateGame() override;
    // The store's review flow: request it, then launch it; failures are logged.
    tessel::Routine AskUserForReview();
    void GameOver(std::int32_t MaxPow) override;
    game::Ads* SessionAds() override;
    // The ten texts of the return invitations: titles at even indices, bodies at odd ones.
    static const std::vector<std::string>& NotificationTexts();

    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool bPaused) override;

protected:
    bool DontDOnLoad() const override { return true; }

private:
    // The game mode whose StartNewSession read the stored game.
    tessel::Handle<game::GameMode> SessionMode;
};
} // namespace tessel::game
