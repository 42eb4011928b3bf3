// The desktop ad network: settings from the command line, and the network itself driven
// on the engine's test clock: later-frame callbacks, load latency and fill, the video
// card played, watched or closed early through touches, failures as set, its own sound.
#include "sdk/ads/DesktopAdNetwork.h"
#include "sdk/ads/DesktopAdVideo.h"
#include "tests/sdk/ads/AdCallbackRecorder.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

using namespace tessel;
using namespace tessel::sdk;
using tessel::test::AdCallbackRecorder;

namespace
{
// Exercises the desktop ad network from its settings text to the closing of a video, at 60 frames
// a second, so 1.5 s is 90 frames. Settings turns a text into parsed settings, Make builds a
// network with a recorder on it, and MakeLoaded goes on to a loaded video. Tests then show, tap or
// close that video while stepping the engine, and compare the recorded callbacks by name or by
// exact frame. The order is fixed: key, initialisation, load, show, with engine time between the
// steps for their callbacks to arrive.
constexpr float Frame = 1.0f / 60.0f;
const std::string Unit = "0123456789abcdef";

// A text that does not parse fails the test with the parser's message, and the defaults are
// returned so that the caller need not handle an empty optional.
DesktopAdSettings Settings(const std::string& text)
{
    std::string error;
    const std::optional<DesktopAdSettings> settings = DesktopAdSettings::Parse(text, error);
    EXPECT_TRUE(settings.has_value()) << error;
    return settings.value_or(DesktopAdSettings{});
}

// Members are destroyed in reverse order: the engine ends first, then the recorder unsubscribes,
// then the network goes. Moving Recorder above Network would leave its destructor with a dead
// reference.
struct DesktopAdNetworkTest : ::testing::Test
{
    std::optional<DesktopAdNetwork> Network;
    std::optional<AdCallbackRecorder> Recorder;
    Engine TestEngine;
    Input TouchInput{TestEngine};
    PointerEventSystem Pointers{TouchInput};

    // The old recorder goes first, because emplace destroys the old network and the recorder still
    // refers to it. The fixed default seed keeps chance-based results the same from run to run.
    void Make(const std::string& settings, std::uint64_t seed = 7)
    {
        Recorder.reset();
        Network.emplace(Settings(settings), seed);
        Recorder.emplace(*Network);
    }
    // Initialised, with a video loaded for Unit.
    void MakeLoaded(const std::string& settings)
    {
        Make(settings);
        Network->SetSdkKey("key");
        Network->InitializeSdk();
        // Start-up takes more than 0.25 s and at most 0.3 s, as the start test below pins down.
        RunSeconds(0.3);
        Network->LoadRewardedAd(Unit);
        RunSeconds(Network->GetSettings().LoadSeconds);
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(Network->IsRewardedAdReady(Unit));
        Recorder->Calls.clear();
    }
    void RunSeconds(double seconds)
    {
        TestEngine.RunUntilRealTime(TestEngine.GetClock().RealTime + seconds, Frame);
    }
    // Both touch phases are injected before a frame runs, yet press and release are handled on
    // separate frames. A tap therefore moves the clock on by 3 frames, or 0.05 s, which the timed
    // tests have to count.
    void Tap(glm::vec2 at)
    {
        TouchInput.InjectTouch(3, TouchPhase::Began, at);
        TouchInput.InjectTouch(3, TouchPhase::Ended, at);
        TestEngine.RunFrames(3, Frame); // pressed, released (a click), the callback
    }
    glm::vec2 CloseButtonCentre() const
    {
        const SceneObject* close = TestEngine.FindObjectByName(DesktopAdVideo::CloseButtonName);
        // Before the button can be found there is no rectangle to ask, so a fixed point is
        // returned. That lets a test tap too early on purpose without dereferencing null.
        return close ? close->GetComponent<RectTransform>()->GetScreenRect().Center() : glm::vec2(1040.0f, 1880.0f);
    }
    // Looked up afresh on each call, so it gives null once the card is gone instead of a stale
    // pointer.
    SceneObject* Card() const { return TestEngine.FindObjectByName(DesktopAdVideo::ObjectName); }
    std::vector<std::string> Names() const { return Recorder->Names(); }
};
} // namespace

TEST(DesktopAdSettings, ParsesEntriesAndRefusesBadOnes)
{
    std::string error;
    const std::optional<DesktopAdSettings> set =
        DesktopAdSettings::Parse(" fill=0.25, latency=0 ,fail-display=1,,code=-23,length=8,refuse-show=0.5,", error);
    ASSERT_TRUE(set) << error;
    EXPECT_EQ(set->FillRate, 0.25f);
    EXPECT_EQ(set->LoadSeconds, 0.0f);
    EXPECT_EQ(set->DisplayFailureRate, 1.0f);
    EXPECT_EQ(set->DisplayErrorCode, -23);
    EXPECT_EQ(set->VideoSeconds, 8.0f);
    EXPECT_EQ(set->RefuseShowRate, 0.5f);
    const std::optional<DesktopAdSettings> defaults = DesktopAdSettings::Parse("", error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->FillRate, 1.0f);
    EXPECT_EQ(defaults->VideoSeconds, 5.0f);
    EXPECT_EQ(defaults->CloseButtonSeconds, 2.0f);
    EXPECT_EQ(defaults->DisplayErrorCode, AdErrorCode::DisplayFailed);

    // Names is a piece of text the error message must contain, so that the user learns which
    // setting was refused.
    struct Bad
    {
        const char* Text;
        const char* Names;
    };
    // Covers a missing value, numbers out of range, text that is no number, a fraction where a
    // whole number is needed, an unknown key, and nan and inf. In "fill=1,,length=nan" the good
    // first entry does not rescue the rest.
    const Bad bad[] = {
        {"fill", "\"fill\" is not KEY=VALUE"},  {"fill=1.5", "fill"},          {"fill=-0.1", "fill"},
        {"fill=half", "fill"},                  {"latency=61", "latency"},     {"length=0.5", "length"},
        {"code=0", "code"},                     {"code=1.5", "code"},          {"speed=2", "unknown setting \"speed\""},
        {"fill=1,,length=nan", "length"},       {"refuse-show=inf", "refuse-show"},
    };
    for (const Bad& b : bad)
    {
        SCOPED_TRACE(b.Text);
        // Cleared so that the message of the previous row cannot satisfy the checks of this one.
        error.clear();
        EXPECT_FALSE(DesktopAdSettings::Parse(b.Text, error));
        EXPECT_NE(error.find(b.Names), std::string::npos) << error;
        // rfind from position 0 can match just at the start, so this tests for a prefix.
        EXPECT_EQ(error.rfind("--ads: ", 0), 0u) << error;
    }
}

TEST_F(DesktopAdNetworkTest, StartsAndLoadsOnLaterFramesAfterTheirTime)
{
    Make("latency=1.5");
    EXPECT_FALSE(Network->IsRewardedAdReady(Unit));
    Network->LoadRewardedAd(Unit);
    Network->ShowRewardedAd(Unit);
    EXPECT_TRUE(Recorder->Calls.empty()) << "never inside the call";
    TestEngine.Step(Frame);
    // Before start-up both requests fail with -1, in the order they were made, and on the next
    // frame instead of inside the calls.
    EXPECT_EQ(Names(), (std::vector<std::string>{"load-failed:" + Unit + ":-1", "display-failed:" + Unit + ":-1"}));
    Recorder->Calls.clear();

    Network->SetSdkKey("key");
    Network->InitializeSdk();
    RunSeconds(0.25);
    EXPECT_TRUE(Recorder->Calls.empty());
    RunSeconds(0.05);
    EXPECT_EQ(Names(), std::vector<std::string>{"initialized"});
    EXPECT_TRUE(Network->IsInitialized());

    Recorder->Calls.clear();
    const std::int64_t loadFrame = TestEngine.GetClock().FrameCount;
    Network->LoadRewardedAd(Unit);
    Network->LoadRewardedAd(Unit); // one load at a time
    RunSeconds(1.0);
    EXPECT_FALSE(Network->IsRewardedAdReady(Unit));
    RunSeconds(0.5);
    // 1.5 s at 60 frames a second is 90 frames. Comparing the whole list also proves that the
    // second request raised nothing of its own.
    EXPECT_EQ(Recorder->Calls, std::vector<std::string>{"loaded:" + Unit + "@" + std::to_string(loadFrame + 90)});
    EXPECT_TRUE(Network->IsRewardedAdReady(Unit));
    EXPECT_FALSE(Network->IsRewardedAdReady("another"));
}

TEST_F(DesktopAdNetworkTest, WithoutAnSdkKeyTheSdkDoesNotStart)
{
    Make("");
    LogCapture capture;
    Network->InitializeSdk();
    // Well beyond the 0.3 s a start with a key needs, so the silence is not just a late callback.
    RunSeconds(1.0);
    EXPECT_TRUE(Recorder->Calls.empty());
    EXPECT_FALSE(Network->IsInitialized());
    EXPECT_EQ(capture.Count(LogLevel::Error, "Desktop ad network: no SDK key was set; the SDK does not start"), 1);
}

TEST_F(DesktopAdNetworkTest, AVideoWatchedToTheEndGrantsItsRewardAndClosesByTouch)
{
    MakeLoaded("length=5");
    // Frames below are counted from here: "displayed" comes at +1 and the reward at +300, which is
    // 5 s of 60 frames.
    const std::int64_t showFrame = TestEngine.GetClock().FrameCount;
    Network->ShowRewardedAd(Unit);
    ASSERT_NE(Card(), nullptr);
    EXPECT_EQ(Card()->GetComponent<Canvas>()->SortOrder, DesktopAdVideo::SortOrder);
    EXPECT_FALSE(Network->IsRewardedAdReady(Unit)) << "the video is off the shelf";
    TestEngine.Step(Frame);
    EXPECT_EQ(Recorder->Calls, std::vector<std::string>{"displayed:" + Unit + "@" + std::to_string(showFrame + 1)});

    // The card takes every touch: nothing reaches the game under it.
    TouchInput.InjectTouch(4, TouchPhase::Began, {540.0f, 300.0f});
    TestEngine.Step(Frame);
    EXPECT_EQ(TouchInput.GameTouchCount(), 0);
    TouchInput.InjectTouch(4, TouchPhase::Ended, {540.0f, 300.0f});
    TestEngine.Step(Frame);

    // Three frames have been stepped since the show, so taking them off stops the video at 1.9 s,
    // just before the close button is due at 2 s.
    RunSeconds(1.9 - 3 * Frame);
    EXPECT_FALSE(Network->IsCloseButtonShown());
    Tap(CloseButtonCentre()); // nothing there to press yet
    EXPECT_TRUE(Network->IsShowingVideo());
    // The early tap took the video to 1.95 s, and this brings it to about 2.05 s. Some 2.95 s
    // remain, which the countdown shows rounded up as 3.
    RunSeconds(0.1);
    EXPECT_TRUE(Network->IsCloseButtonShown());
    EXPECT_TRUE(Card()->GetComponent<DesktopAdVideo>()->IsCloseButtonShown());
    const TextLabel* countdown = TestEngine.FindObjectByName("Countdown")->GetComponent<TextLabel>();
    EXPECT_EQ(countdown->Text, "Reward in 3 s");

    // Runs to two frames before the end, measured from the video's own time so that the frames
    // spent on taps are already counted.
    RunSeconds(5.0 - Network->VideoSeconds() - 2 * Frame);
    EXPECT_FALSE(Network->HasGrantedReward());
    RunSeconds(2 * Frame);
    EXPECT_EQ(Names().back(), "reward:" + Unit);
    EXPECT_EQ(Recorder->Calls.back(), "reward:" + Unit + "@" + std::to_string(showFrame + 300));
    // The label catches up one frame after the reward callback.
    TestEngine.Step(Frame);
    EXPECT_EQ(countdown->Text, "Reward earned!");

    RunSeconds(1.0); // the end card stays until the player closes it
    EXPECT_TRUE(Network->IsShowingVideo());
    Tap(CloseButtonCentre());
    EXPECT_EQ(Names(), (std::vector<std::string>{"displayed:" + Unit, "reward:" + Unit, "hidden:" + Unit}));
    EXPECT_FALSE(Network->IsShowingVideo());
    EXPECT_EQ(Card(), nullptr);

    Network->LoadRewardedAd(Unit); // the unit loads again
    RunSeconds(1.5);
    EXPECT_TRUE(Network->IsRewardedAdReady(Unit));
}

TEST_F(DesktopAdNetworkTest, ClosingEarlyGivesNoRewardAndLearnMoreIsReportedOnce)
{
    MakeLoaded("");
    Network->ShowRewardedAd(Unit);
    RunSeconds(1.0);
    const glm::vec2 chip =
        TestEngine.FindObjectByName(DesktopAdVideo::LearnMoreButtonName)->GetComponent<RectTransform>()->GetScreenRect().Center();
    Tap(chip);
    Tap(chip);
    // The first second, two taps of 0.05 s and this wait make 2.6 s: the close button is out, but
    // the reward at 5 s is still to come.
    RunSeconds(1.5);
    Tap(CloseButtonCentre());
    // Runs past the moment the video would have ended, so a reward granted after closing would
    // show up in the list.
    RunSeconds(5.0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"displayed:" + Unit, "clicked:" + Unit, "hidden:" + Unit}));
    EXPECT_EQ(Card(), nullptr);
}

TEST_F(DesktopAdNetworkTest, FailuresComeAsSet)
{
    // AfterShow holds the callbacks expected from the show alone, and bReadyAfter tells whether
    // the video can still be shown afterwards.
    struct Case
    {
        const char* Settings;
        bool bLoads;
        std::vector<std::string> AfterShow;
        bool bReadyAfter;
    };
    // A failed display uses the video up and reports the set code, or -4 by default. A refused
    // show raises no callback and leaves the video ready.
    const Case cases[] = {
        {"fill=0", false, {}, false},
        {"fail-display=1,code=-23", true, {"display-failed:" + Unit + ":-23"}, false},
        {"fail-display=1", true, {"display-failed:" + Unit + ":-4"}, false},
        {"refuse-show=1", true, {}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Settings);
        Make(c.Settings);
        Network->SetSdkKey("key");
        Network->InitializeSdk();
        RunSeconds(0.3);
        Recorder->Calls.clear();
        Network->LoadRewardedAd(Unit);
        RunSeconds(1.5);
        if (!c.bLoads)
        {
            EXPECT_EQ(Names(), std::vector<std::string>{"load-failed:" + Unit + ":204"});
            EXPECT_FALSE(Network->IsRewardedAdReady(Unit));
            continue;
        }
        Recorder->Calls.clear();
        Network->ShowRewardedAd(Unit);
        RunSeconds(0.5);
        EXPECT_EQ(Names(), c.AfterShow);
        EXPECT_EQ(Card(), nullptr);
        EXPECT_EQ(Network->IsRewardedAdReady(Unit), c.bReadyAfter);
    }

    // A second show while a video is up fails with -3, and the first still reports that it was
    // displayed.
    MakeLoaded("");
    Network->ShowRewardedAd(Unit);
    Network->ShowRewardedAd(Unit);
    TestEngine.Step(Frame);
    EXPECT_EQ(Names(), (std::vector<std::string>{"displayed:" + Unit, "display-failed:" + Unit + ":-3"}));
}

TEST_F(DesktopAdNetworkTest, ChancesFollowTheSeed)
{
    // Rebuilds the network, so the sequence of chances restarts from the seed, and returns 24 load
    // results as a text of '+' and '-'. With no latency a result is known after one frame.
    const auto outcomes = [this](std::uint64_t seed) {
        Make("fill=0.5,latency=0", seed);
        Network->SetSdkKey("key");
        Network->InitializeSdk();
        RunSeconds(0.3);
        std::string seen;
        for (int i = 0; i < 24; ++i)
        {
            Recorder->Calls.clear();
            Network->LoadRewardedAd(Unit);
            TestEngine.Step(Frame);
            seen += Network->IsRewardedAdReady(Unit) ? '+' : '-';
            // Showing takes the video off the shelf and closing ends it, so the next round starts
            // with nothing loaded or playing.
            if (Network->IsRewardedAdReady(Unit))
            {
                Network->ShowRewardedAd(Unit);
                Network->CloseVideo(); // not before the close button: the video stays
                // Reaches the close button at its default 2 s, well before the 5 s video would
                // end.
                RunSeconds(2.0);
                Network->CloseVideo();
                TestEngine.Step(Frame);
            }
        }
        return seen;
    };
    const std::string first = outcomes(11);
    EXPECT_EQ(outcomes(11), first);
    EXPECT_NE(first.find('+'), std::string::npos) << first;
    EXPECT_NE(first.find('-'), std::string::npos) << first;
    EXPECT_NE(outcomes(12), first);
}

TEST_F(DesktopAdNetworkTest, TheVideoPlaysItsOwnTuneAndAChimeAtTheReward)
{
    AudioMixer mixer(44100);
    AudioMixer::SetCurrent(&mixer);
    MakeLoaded("length=1");
    Network->ShowRewardedAd(Unit);
    TestEngine.Step(Frame);
    const AudioSource* sound = Card()->GetComponent<AudioSource>();
    ASSERT_NE(sound, nullptr);
    // Asks for the clips under the card's own mixer key, so other sounds would not appear in the
    // list.
    const auto playing = [&] {
        std::vector<std::string> names;
        for (const AudioClipPtr& clip : mixer.GetPlayingClips(sound->GetMixerKey()))
        {
            names.push_back(clip->GetName());
        }
        return names;
    };
    EXPECT_EQ(playing(), std::vector<std::string>{"AdTune"});
    // The video is now one frame past its one-second length: the chime must be playing and the
    // tune must have stopped.
    RunSeconds(1.0);
    EXPECT_EQ(playing(), std::vector<std::string>{"AdChime"});
    Recorder.reset();
    // The mixer is a local and dies before the fixture's members, so the network cannot be left
    // for the fixture to destroy. The recorder goes before it because it unsubscribes from it.
    Network.reset(); // before the mixer: the card goes with its network
    TestEngine.Step(Frame);
    AudioMixer::SetCurrent(nullptr);
}

TEST(DesktopAdNetwork, AnEngineThatEndsTakesTheVideoAndANewOneStartsAfresh)
{
    // Declared outside the engine's scope, so the same network lives through the end of one engine
    // and the start of the next.
    DesktopAdNetwork network(DesktopAdSettings{}, 1);
    AdCallbackRecorder recorder(network);
    {
        Engine first;
        network.SetSdkKey("key");
        network.InitializeSdk();
        first.RunUntilRealTime(0.5, Frame);
        network.LoadRewardedAd(Unit);
        // These times are absolute on a clock that started at zero, so the load gets the 2 s from
        // 0.5 to 2.5.
        first.RunUntilRealTime(2.5, Frame);
        network.ShowRewardedAd(Unit);
        first.RunFrames(3, Frame);
        EXPECT_TRUE(network.IsShowingVideo());
    }
    EXPECT_FALSE(network.IsShowingVideo());
    EXPECT_FALSE(network.IsInitialized());
    Engine second;
    recorder.Calls.clear();
    // The key is not set again: it survives the first engine, while the started state and the
    // video do not.
    network.InitializeSdk();
    second.RunUntilRealTime(0.3, Frame);
    EXPECT_EQ(recorder.Names(), std::vector<std::string>{"initialized"});
}
