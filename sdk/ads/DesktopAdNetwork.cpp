/*
 * Simulates a rewarded-ad network with a state for each ad unit and a queue of delayed calls.
 * Requests are checked at once, but their outcome is queued and raised from Tick, which the driver
 * object runs once per frame; the reward is raised by Tick directly. A unit goes from empty
 * through loading, ready and showing back to empty, and one video at most is on screen. Nothing
 * can be loaded or shown until InitializeSdk's queued notification has run.
 */
#include "sdk/ads/DesktopAdNetwork.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "sdk/ads/DesktopAdDriver.h"
#include "sdk/ads/DesktopAdVideo.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

namespace tessel::sdk
{
namespace
{
// Real seconds from InitializeSdk to the initialisation notification.
constexpr double InitSeconds = 0.3;
// Accumulated frame times fall a hair short of the sum they stand for (90 frames of 1/60 s
// are not quite 1.5 s); a call due at 1.5 s must not wait for a 91st frame.
constexpr double TimeSlack = 1e-6;
const AdReward VideoReward{"Reward", 1};
} // namespace

DesktopAdNetwork::DesktopAdNetwork(const DesktopAdSettings& settings, std::uint64_t seed)
    : Settings(settings), Choices(seed), Seed(seed)
{
}

DesktopAdNetwork::~DesktopAdNetwork()
{
    // The network may outlive the engine, and then there are no scene objects left to detach.
    if (!Engine::HasCurrent())
    {
        return;
    }
    if (Video)
    {
        if (SceneObject* card = Video->Card.Get())
        {
            // The card checks this pointer before each use, so its later updates and clicks no
            // longer reach the network.
            card->GetComponent<DesktopAdVideo>()->Network = nullptr;
        }
    }
    if (SceneObject* driver = DriverObject.Get())
    {
        // Cleared before Destroy, or the driver's OnDestroy would call back into this object.
        driver->GetComponent<DesktopAdDriver>()->Network = nullptr;
        driver->GetEngine().Destroy(*driver);
    }
}

void DesktopAdNetwork::SetSdkKey(std::string_view sdkKey) { SdkKey = sdkKey; }

void DesktopAdNetwork::InitializeSdk()
{
    Queue.clear();
    Units.clear();
    if (Video)
    {
        if (SceneObject* card = Video->Card.Get())
        {
            card->GetEngine().Destroy(*card);
        }
        Video.reset();
    }
    bInitialized = false;
    // Seeding again makes a restart repeat the same fills and failures for the same requests.
    Choices.Seed(Seed);
    if (!Engine::HasCurrent())
    {
        Log::Error("Desktop ad network: there is no engine to run on; the SDK does not start");
        return;
    }
    if (SceneObject* old = DriverObject.Get())
    {
        // Detached first, since the old driver's OnDestroy would otherwise wipe the queue and the
        // handle of the driver made below.
        old->GetComponent<DesktopAdDriver>()->Network = nullptr;
        old->GetEngine().Destroy(*old);
        DriverObject.Reset();
    }
    EnsureDriver();
    if (SdkKey.empty())
    {
        Log::Error("Desktop ad network: no SDK key was set; the SDK does not start");
        return;
    }
    // Capturing `this` is sound because the queue belongs to this object and goes with it.
    Later(InitSeconds, [this] {
        bInitialized = true;
        OnSdkInitializedEvent.Raise(AdSdkConfiguration{true, "ZZ"});
    });
}

void DesktopAdNetwork::EnsureDriver()
{
    if (DriverObject || !Engine::HasCurrent())
    {
        return;
    }
    SceneObject& object = Engine::Current().CreateObject(DesktopAdDriver::ObjectName);
    object.KeepAcrossLoads();
    object.AddComponent<DesktopAdDriver>()->Network = this;
    DriverObject = &object;
}

void DesktopAdNetwork::Later(double delaySeconds, std::function<void()> call)
{
    EnsureDriver();
    // The frame limit holds even a call without delay back to the next frame: queued in frame 10,
    // it is due in frame 11 at the earliest.
    Queue.push_back({Time::FrameCount() + 1, Time::RealTimeAsDouble() + delaySeconds, std::move(call)});
}

DesktopAdNetwork::UnitState DesktopAdNetwork::StateOf(std::string_view adUnitId) const
{
    const auto found = Units.find(adUnitId);
    // A unit that was never requested reads as empty, and asking adds no entry.
    return found == Units.end() ? UnitState::Empty : found->second;
}

namespace
{
// A draw only for chances strictly between 0 and 1, so that the certain ones use up no
// random numbers (and Value() reaching exactly 1 never defeats a chance of 1).
bool Happens(Random& choices, float chance)
{
    if (chance <= 0.0f)
    {
        return false;
    }
    if (chance >= 1.0f)
    {
        return true;
    }
    return choices.Value() < chance;
}
} // namespace

void DesktopAdNetwork::LoadRewardedAd(std::string_view adUnitId)
{
    const std::string unit(adUnitId);
    if (!bInitialized)
    {
        Later(0.0, [this, unit] { OnRewardedAdLoadFailedEvent.Raise(unit, AdErrorCode::NotInitialized); });
        return;
    }
    if (StateOf(unit) != UnitState::Empty)
    {
        return; // loading, loaded or on screen already
    }
    Units[unit] = UnitState::Loading;
    // Drawn at the request, not at delivery, so the random sequence follows the order of the
    // calls.
    const bool bFilled = Happens(Choices, Settings.FillRate);
    Later(Settings.LoadSeconds, [this, unit, bFilled] {
        if (StateOf(unit) != UnitState::Loading)
        {
            return;
        }
        // The state changes before the event, so a listener can show the ad or load again at once.
        Units[unit] = bFilled ? UnitState::Ready : UnitState::Empty;
        if (bFilled)
        {
            OnRewardedAdLoadedEvent.Raise(unit);
        }
        else
        {
            OnRewardedAdLoadFailedEvent.Raise(unit, AdErrorCode::NoFill);
        }
    });
}

bool DesktopAdNetwork::IsRewardedAdReady(std::string_view adUnitId) const
{
    return bInitialized && StateOf(adUnitId) == UnitState::Ready;
}

void DesktopAdNetwork::FailToDisplay(const std::string& adUnitId, int errorCode)
{
    Later(0.0, [this, adUnitId, errorCode] { OnRewardedAdFailedToDisplayEvent.Raise(adUnitId, errorCode); });
}

void DesktopAdNetwork::ShowRewardedAd(std::string_view adUnitId)
{
    const std::string unit(adUnitId);
    if (!bInitialized)
    {
        FailToDisplay(unit, AdErrorCode::NotInitialized);
        return;
    }
    if (Video)
    {
        FailToDisplay(unit, AdErrorCode::AlreadyShowing);
        return;
    }
    if (StateOf(unit) != UnitState::Ready)
    {
        FailToDisplay(unit, AdErrorCode::NotReady);
        return;
    }
    // The random draws come after the checks, so a request turned down above uses up no random
    // number. An ignored request raises no event and leaves the unit ready.
    if (Happens(Choices, Settings.RefuseShowRate))
    {
        Log::Warning(fmt::format("Desktop ad network: the request to show {} is ignored (refuse-show)", unit));
        return;
    }
    if (Happens(Choices, Settings.DisplayFailureRate))
    {
        // A failed display uses up the loaded ad; the unit must be loaded again.
        Units[unit] = UnitState::Empty;
        Log::Info(fmt::format("Desktop ad network: the video cannot be played (error {})", Settings.DisplayErrorCode));
        FailToDisplay(unit, Settings.DisplayErrorCode);
        return;
    }
    SceneObject* driver = DriverObject.Get();
    if (!driver)
    {
        FailToDisplay(unit, AdErrorCode::DisplayFailed);
        return;
    }
    Units[unit] = UnitState::Showing;
    // The video's clock starts here, a frame before the displayed event is delivered.
    Video = ShownVideo{unit, Time::RealTimeAsDouble(), false, false, {}};
    Video->Card = &DesktopAdVideo::Build(*driver, *this);
    Later(0.0, [this, unit] { OnRewardedAdDisplayedEvent.Raise(unit); });
}

float DesktopAdNetwork::VideoSeconds() const
{
    return Video ? static_cast<float>(Time::RealTimeAsDouble() - Video->StartRealTime) : 0.0f;
}

bool DesktopAdNetwork::IsCloseButtonShown() const
{
    // A granted reward also brings up the button, so a video shorter than the button's delay can
    // be closed: with a length of 1 s and the button due at 2 s, it shows after 1 s.
    return Video && (Video->bRewarded || VideoSeconds() + TimeSlack >= Settings.CloseButtonSeconds);
}

void DesktopAdNetwork::CloseVideo()
{
    if (!IsCloseButtonShown())
    {
        return;
    }
    EndVideo();
}

void DesktopAdNetwork::EndVideo()
{
    // Copied, because the reset below destroys the stored name.
    const std::string unit = Video->AdUnitId;
    if (SceneObject* card = Video->Card.Get())
    {
        card->GetEngine().Destroy(*card);
    }
    Video.reset();
    Units[unit] = UnitState::Empty;
    Later(0.0, [this, unit] { OnRewardedAdHiddenEvent.Raise(unit); });
}

void DesktopAdNetwork::ClickVideo()
{
    if (!Video || Video->bClicked)
    {
        return;
    }
    Video->bClicked = true;
    Log::Info("Desktop ad network: the advertiser's page would open now");
    const std::string unit = Video->AdUnitId;
    Later(0.0, [this, unit] { OnRewardedAdClickedEvent.Raise(unit); });
}

void DesktopAdNetwork::Tick()
{
    const std::int64_t frame = Time::FrameCount();
    const double now = Time::RealTimeAsDouble() + TimeSlack;
    const auto isWaiting = [&](const PendingCall& call) { return call.Frame > frame || call.RealTime > now; };
    // Most frames nothing is due: the queue is only looked through then (partitioning it
    // takes a buffer from the heap).
    if (!std::all_of(Queue.begin(), Queue.end(), isWaiting))
    {
        // Due calls leave the queue before any runs: a callback may queue new ones.
        const auto firstDue = std::stable_partition(Queue.begin(), Queue.end(), isWaiting);
        // The stable partition keeps due calls in the order they were queued, even if a later one
        // had the earlier due time.
        std::vector<PendingCall> due(std::make_move_iterator(firstDue), std::make_move_iterator(Queue.end()));
        Queue.erase(firstDue, Queue.end());
        for (PendingCall& call : due)
        {
            call.Call();
        }
    }
    // Comes after the deliveries, so that after one long frame the displayed event still precedes
    // the reward.
    if (Video && !Video->bRewarded && VideoSeconds() + TimeSlack >= Settings.VideoSeconds)
    {
        // Set before the event, so the reward is granted once and the listener already sees it as
        // granted.
        Video->bRewarded = true;
        // A copy, since a listener may close the video during the event and thereby destroy the
        // original.
        const std::string unit = Video->AdUnitId;
        OnRewardedAdReceivedRewardEvent.Raise(unit, VideoReward);
    }
}

void DesktopAdNetwork::OnDriverDestroyed()
{
    // From here on the network counts as not started: loads and shows report NotInitialized until
    // InitializeSdk has run again.
    Queue.clear();
    Units.clear();
    Video.reset();
    bInitialized = false;
    DriverObject.Reset();
}
} // namespace tessel::sdk
