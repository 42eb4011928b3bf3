#pragma once
// The ad network on a desktop: a real one in miniature. Initialisation and loads take a
// little real time; a shown video is a full-window animated card over the game
// (DesktopAdVideo) with its own sound, a close button that appears CloseButtonSeconds in,
// and the reward granted when the video has played VideoSeconds. Closing it before that
// grants nothing. Fill rate, display failures and their code, and a network that ignores
// show requests are set with DesktopAdSettings; chances are drawn from a random source of
// its own seeded at construction, so the game's random sequence is left alone.
//
// The network runs on the current engine's frames: InitializeSdk (or the first call that
// has something to report) puts a driver object (kept across loads) into that engine, whose Update delivers the callbacks (on a frame
// after the call that caused them) and keeps time for the video, on the engine's real
// clock, so a frozen game (time scale 0) does not stop it and a headless run plays it on
// its frame clock. InitializeSdk also starts everything afresh: loads, the video on
// screen and undelivered callbacks of an earlier engine are forgotten.
#include "engine/core/Handle.h"
#include "engine/core/Random.h"
#include "sdk/ads/DesktopAdSettings.h"
#include "sdk/ads/IAdNetwork.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tessel
{
class SceneObject;
}

namespace tessel::sdk
{
class DesktopAdDriver;
class DesktopAdVideo;

class DesktopAdNetwork final : public IAdNetwork
{
public:
    DesktopAdNetwork(const DesktopAdSettings& settings, std::uint64_t seed);
    ~DesktopAdNetwork() override;

    void SetSdkKey(std::string_view sdkKey) override;
    void InitializeSdk() override;
    void SetHasUserConsent(bool bHasUserConsent) override { bConsent = bHasUserConsent; }
    void LoadRewardedAd(std::string_view adUnitId) override;
    bool IsRewardedAdReady(std::string_view adUnitId) const override;
    void ShowRewardedAd(std::string_view adUnitId) override;

    const DesktopAdSettings& GetSettings() const { return Settings; }
    bool IsInitialized() const { return bInitialized; }
    bool HasUserConsent() const { return bConsent; }

    // The video on screen, as its card shows it.
    bool IsShowingVideo() const { return Video.has_value(); }
    // Real seconds the video on screen has played (0 without one).
    float VideoSeconds() const;
    bool HasGrantedReward() const { return Video && Video->bRewarded; }
    bool IsCloseButtonShown() const;
    // The card's close button: ends the video (hidden follows on the next frame), with the
    // reward only if the video had played to its end. Ignored before the button shows.
    void CloseVideo();
    // The card's "learn more" button: reported once per video.
    void ClickVideo();

    // One frame of the network: delivers due callbacks, grants a reward that is due.
    // Called by the driver's Update.
    void Tick();
    // Called when the driver object is destroyed (its engine ends): the video is gone.
    void OnDriverDestroyed();

private:
    enum class UnitState
    {
        Empty,
        Loading,
        Ready,
        Showing
    };
    struct PendingCall
    {
        std::int64_t Frame = 0; // not before this frame
        double RealTime = 0.0;  // nor before this real time
        std::function<void()> Call;
    };
    struct ShownVideo
    {
        std::string AdUnitId;
        double StartRealTime = 0.0;
        bool bRewarded = false;
        bool bClicked = false;
        Handle<SceneObject> Card;
    };

    // Puts a driver into the current engine unless one runs already.
    void EnsureDriver();
    // Runs `call` on a later frame, `delaySeconds` of real time from now at the soonest.
    void Later(double delaySeconds, std::function<void()> call);
    void FailToDisplay(const std::string& adUnitId, int errorCode);
    UnitState StateOf(std::string_view adUnitId) const;
    void EndVideo();

    DesktopAdSettings Settings;
    Random Choices;
    std::uint64_t Seed;
    std::string SdkKey;
    bool bInitialized = false;
    bool bConsent = false;
    std::map<std::string, UnitState, std::less<>> Units;
    std::vector<PendingCall> Queue;
    std::optional<ShownVideo> Video;
    Handle<SceneObject> DriverObject;
};
} // namespace tessel::sdk
