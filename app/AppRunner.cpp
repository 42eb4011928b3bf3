#include "app/AppRunner.h"

#include "app/AutoPlayer.h"
#include "app/FramePacing.h"
#include "app/LeakReport.h"
#include "app/Monkey.h"
#include "app/PlaySummary.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/Window.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/PngFile.h"
#include "engine/render/gl/GlRenderDevice.h"
#include "engine/ui/PointerEventSystem.h"
#include "game/ads/Ads.h"
#include "game/ads/IAdUsing.h"
#include "game/scenes/FieldLook.h"
#include "game/scenes/GameScenes.h"
#include "game/session/GameInst.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/ads/DesktopAdNetwork.h"
#include "sdk/links/RecordingLinks.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace tessel
{
namespace
{
constexpr float FixedFrameSeconds = 1.0f / 60.0f;
constexpr float LongestFrameSeconds = 0.1f;
constexpr double ProgressEverySeconds = 10.0;

volatile std::sig_atomic_t bSignalled = 0;
} // namespace

double NextPauseAfter(double gameSeconds, double periodSeconds)
{
    // One pause per frame at most, however short the period. Counted in whole periods, not
    // by adding the period until it passes: with a period of 1e-12 s that is 10^12 steps a
    // second of game time, and past some size the sum stops growing at all.
    // A period so small that the count of periods overflows gives no multiple at all.
    const double next = (std::floor(gameSeconds / periodSeconds) + 1.0) * periodSeconds;
    return next > gameSeconds && std::isfinite(next) ? next
                                                    : std::nextafter(gameSeconds, std::numeric_limits<double>::infinity());
}

namespace
{

// Sets the flag and nothing more, since little else is allowed in a handler; saving and printing
// happen after the loop has seen it.
extern "C" void OnQuitSignal(int) { bSignalled = 1; }

// The engine with everything a run of the game needs around it, in creation order.
struct GameRun
{
    explicit GameRun(const AppOptions& options, std::uint64_t seed)
        // Headless runs go faster than real time: they have no use for a sound device.
        : Audio(AudioDevice::Open(AudioDeviceOptions{44100, 1024, options.bHeadless})),
          AdNetwork(options.AdSettings, seed ^ 0xad0e7ull), AdNetworkInstall(AdNetwork),
          PauseEverySeconds(options.PauseEverySeconds), NextPauseSeconds(options.PauseEverySeconds),
          RequestVideoAtSeconds(options.RequestVideoAtSeconds)
    {
        Random::Global().Seed(seed);
        if (options.bAutoplay)
        {
            Bot.emplace(TouchInput, seed, options.Skill);
        }
        if (options.bMonkey)
        {
            TheMonkey.emplace(TouchInput, seed);
            // Its taps reach the links of the terms: they are noted, no browser is started.
            MonkeyLinks.emplace();
        }
        game::RegisterGameScenes(TheEngine.GetScenes());
        game::ConfigureFieldRenderer(Renderer.GetScene());
        TheEngine.GetScenes().LoadScene(game::FirstSceneName);
        if (PauseEverySeconds > 0.0)
        {
            Log::Info(fmt::format("The player leaves and comes back every {} s of game time", PauseEverySeconds));
        }
    }

    void Step(float seconds)
    {
        EndSimulatedPause();
        if (Bot)
        {
            Bot->BeforeFrame();
        }
        if (TheMonkey)
        {
            TheMonkey->BeforeFrame();
        }
        TheEngine.Step(seconds);
        Summary.NoteFrame();
        ++Frames;
        RequestVideoWhenDue();
        if (PauseEverySeconds > 0.0 && TheEngine.GetClock().GameTime >= NextPauseSeconds)
        {
            // The player leaves after this frame and is back for the next one.
            TheEngine.SetApplicationPaused(true);
            bSimulatedPause = true;
            NextPauseSeconds = NextPauseAfter(TheEngine.GetClock().GameTime, PauseEverySeconds);
        }
    }

    // --request-video-at: one rewarded request, once it is due and a video is loaded.
    void RequestVideoWhenDue()
    {
        if (RequestVideoAtSeconds <= 0.0 || TheEngine.GetClock().GameTime < RequestVideoAtSeconds ||
            !game::GameInst::Exist())
        {
            return;
        }
        game::Ads* ads = game::GameInst::I()->Ads.Get();
        if (ads && ads->HasLoadedAd(true))
        {
            Log::Info("A rewarded video is asked for (--request-video-at)");
            ads->TryShowAd({}, {}, game::AdPlacement::Revive, true);
            RequestVideoAtSeconds = 0.0;
        }
    }

    // The player is back from a --pause-every absence (nothing when none is going on).
    void EndSimulatedPause()
    {
        if (bSimulatedPause)
        {
            bSimulatedPause = false;
            TheEngine.SetApplicationPaused(false);
        }
    }

    // A real pause (the window went to the background) takes over a simulated one, so that
    // coming back follows the window.
    void AdoptSimulatedPause() { bSimulatedPause = false; }

    std::unique_ptr<AudioDevice> Audio; // first in, last out: the engine's sources feed it
    // Outlives the engine, whose objects show its videos.
    sdk::DesktopAdNetwork AdNetwork;
    sdk::ScopedAdNetwork AdNetworkInstall;
    Engine TheEngine;
    PhysicsWorld World{TheEngine};
    Input TouchInput{TheEngine};
    PointerEventSystem Pointers{TouchInput};
    FrameRenderer Renderer;
    std::optional<AutoPlayer> Bot;
    std::optional<Monkey> TheMonkey;
    std::optional<sdk::ScopedRecordingLinks> MonkeyLinks;
    PlaySummary Summary;
    long long Frames = 0;
    double PauseEverySeconds = 0.0;
    double NextPauseSeconds = 0.0;
    double RequestVideoAtSeconds = 0.0;
    bool bSimulatedPause = false;
};

std::uint64_t ChooseSeed(const AppOptions& options)
{
    // Tests whether a seed was given, not its value, so 0 is a seed like any other.
    if (options.Seed)
    {
        return *options.Seed;
    }
    std::random_device device;
    // The first draw fills the upper 32 bits and the second the lower. The cast comes before the
    // shift because shifting a 32-bit value by 32 is undefined.
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

// The end of a run pauses the application first, as leaving it would: the session saves
// the game in progress, so quitting never loses it.
void PauseForExit(GameRun& run)
{
    // The application may already be paused, by the background or by --pause-every on the last
    // frame; it is then not paused a second time.
    if (!run.TheEngine.IsApplicationPaused())
    {
        run.TheEngine.SetApplicationPaused(true);
    }
}

void PrintSummary(GameRun& run)
{
    if (run.TheMonkey)
    {
        std::fprintf(stderr, "tessel: monkey: %lld input events, %zu links asked for (not opened)\n",
                     run.TheMonkey->Events(), run.MonkeyLinks->Service.Opened.size());
    }
    std::printf("%s\n", run.Summary.Json(run.Frames, run.TheEngine.GetClock().GameTime).c_str());
    std::fflush(stdout);
}
} // namespace

AppRunner::AppRunner(const AppOptions& options) : Options(options) {}

void AppRunner::InstallSignalHandlers()
{
    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);
}

int AppRunner::Run() { return Options.bHeadless ? RunHeadless() : RunWindowed(); }

// Whichever limit is reached first ends the run, and a limit of 0 is ignored. With 300 frames and
// 10 s at 1/60 s per frame, the frame limit wins after about 5 s.
bool AppRunner::IsOverLimit(long long frames, double gameSeconds) const
{
    return (Options.Frames > 0 && frames >= Options.Frames) ||
           (Options.Seconds > 0.0 && gameSeconds >= Options.Seconds);
}

int AppRunner::RunHeadless()
{
    if (Options.Frames <= 0 && Options.Seconds <= 0.0)
    {
        // Without this, only a signal could end the loop. 600 s at 1/60 s per frame is about
        // 36,000 frames.
        Options.Seconds = DefaultHeadlessSeconds;
    }
    NullRenderDevice device;
    GameRun run(Options, ChooseSeed(Options));
    // The hook holds references to run and device, so it is cleared before either is destroyed;
    // device is declared first and outlives run.
    run.TheEngine.SetRenderHook([&] { run.Renderer.RenderFrame(run.TheEngine, device); });
    double nextProgress = ProgressEverySeconds;
    while (!bSignalled && !IsOverLimit(run.Frames, run.TheEngine.GetClock().GameTime))
    {
        run.Step(FixedFrameSeconds);
        const double gameSeconds = run.TheEngine.GetClock().GameTime;
        if (gameSeconds >= nextProgress)
        {
            const PlayStats stats = run.Summary.GetStats();
            // Progress goes to stderr, apart from the JSON line that PrintSummary writes to
            // stdout.
            std::fprintf(stderr,
                         "tessel: %.0f s: score %d, best %d, largest %lld, cubes %d, launches %lld, games %lld\n",
                         gameSeconds, stats.Score, stats.BestScore, static_cast<long long>(stats.MaxNumber),
                         stats.CubesOnField, static_cast<long long>(stats.Launches),
                         static_cast<long long>(stats.Games));
            nextProgress += ProgressEverySeconds;
        }
    }
    PauseForExit(run);
    run.TheEngine.SetRenderHook(nullptr);
    PrintSummary(run);
    return 0;
}

int AppRunner::RunWindowed()
{
    std::string error;
    WindowOptions windowOptions;
    // A rate asked for is kept to, so vsync must not hold it to the display's.
    windowOptions.bVsync = !Options.FramesPerSecond;
    std::unique_ptr<Window> window = Window::Open(windowOptions, error);
    if (!window)
    {
        std::fprintf(stderr, "tessel: %s; run with --headless --autoplay to play without a window\n", error.c_str());
        return 2;
    }
    KeepLibrariesForLeakReport();
    Log::Info("window: " + std::to_string(window->DrawableWidth()) + " x " +
              std::to_string(window->DrawableHeight()) + " pixels, GL " + window->ContextDescription());

    const bool bScreenshot = !Options.ScreenshotPath.empty();
    int exitCode = 0;
    {
        GlRenderDevice device;
        GameRun run(Options, ChooseSeed(Options));
        run.TheEngine.SetRenderHook([&] { run.Renderer.RenderFrame(run.TheEngine, device); });

        using Clock = FramePacer::Clock;
        FramePacer pacer;
        const auto choosePace = [&] {
            const double rate = ChooseFrameRate(Options.FramesPerSecond, window->HasVsync(), window->GetRefreshRate());
            if (rate != pacer.GetRate())
            {
                pacer.SetRate(rate);
                Log::Info(rate <= 0.0          ? std::string("Frames unpaced")
                          : window->HasVsync() ? fmt::format("Frames paced by vsync, at most {:.0f} per second", rate)
                                               : fmt::format("Frames paced to {:.0f} per second", rate));
            }
        };
        choosePace();
        Clock::time_point last = Clock::now();
        bool bShotTaken = false;
        // With --screenshot-panel: the frame at which that panel's object became active.
        long long panelOpenedAt = -1;
        while (!bSignalled && !window->IsQuitRequested())
        {
            window->PumpEvents(&run.TouchInput);
            // Minimised or hidden: the game is paused (and saved) and no frames run.
            const bool bBackground = window->IsInBackground();
            if (bBackground)
            {
                run.AdoptSimulatedPause();
            }
            else
            {
                run.EndSimulatedPause();
            }
            if (bBackground != run.TheEngine.IsApplicationPaused())
            {
                run.TheEngine.SetApplicationPaused(bBackground);
                run.Audio->SetPaused(bBackground);
                // Said once done: by then the game is saved.
                Log::Info(bBackground ? "Paused in the background" : "Resumed");
            }
            if (bBackground)
            {
                // No frames and no polling: the process sleeps until the window comes back.
                const LoopWait wait = ChooseLoopWait(true, pacer, Clock::now());
                window->WaitForEvents(static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wait.For).count()));
                pacer.Reset();
                last = Clock::now();
                continue;
            }
            const Clock::time_point now = Clock::now();
            pacer.BeginFrame(now);
            const float realSeconds = std::chrono::duration<float>(now - last).count();
            last = now;
            run.Step(bScreenshot ? FixedFrameSeconds : std::min(realSeconds, LongestFrameSeconds));
            const double gameSeconds = run.TheEngine.GetClock().GameTime;
            bool bShotDue = Options.ScreenshotSeconds > 0.0 ? gameSeconds >= Options.ScreenshotSeconds
                                                            : run.Frames >= Options.ScreenshotFrame;
            if (!Options.ScreenshotPanel.empty())
            {
                const SceneObject* panel = run.TheEngine.FindObjectByName(Options.ScreenshotPanel);
                const bool bOpen = panel && panel->IsActiveInHierarchy();
                panelOpenedAt = bOpen ? (panelOpenedAt < 0 ? run.Frames : panelOpenedAt) : -1;
                // Frames are exactly 1/60 s in a screenshot run.
                const long long after = Options.ScreenshotSeconds > 0.0
                                            ? std::llround(Options.ScreenshotSeconds / FixedFrameSeconds)
                                            : ScreenshotPanelFrames;
                bShotDue = bOpen && run.Frames - panelOpenedAt >= after;
            }
            if (bScreenshot && bShotDue)
            {
                std::vector<std::uint8_t> pixels;
                int width = 0;
                int height = 0;
                bShotTaken = true;
                const bool bRead = device.ReadPixels(pixels, width, height);
                // The window shows its pixels opaque whatever alpha the drawing left.
                for (std::size_t i = 3; i < pixels.size(); i += 4)
                {
                    pixels[i] = 255;
                }
                if (!bRead || !PngFile::Write(Options.ScreenshotPath, pixels, width, height))
                {
                    std::fprintf(stderr, "tessel: cannot write the screenshot %s\n", Options.ScreenshotPath.c_str());
                    exitCode = 1;
                }
                break;
            }
            window->SwapBuffers();
            if (IsOverLimit(run.Frames, gameSeconds))
            {
                break;
            }
            choosePace(); // the window may have moved to another display
            const LoopWait wait = ChooseLoopWait(false, pacer, Clock::now());
            if (wait.What == LoopWait::Kind::Sleep)
            {
                std::this_thread::sleep_for(wait.For);
            }
        }
        if (bScreenshot && !bShotTaken)
        {
            std::fprintf(stderr, "tessel: the run ended before the screenshot was due\n");
            exitCode = 1;
        }
        PauseForExit(run);
        run.TheEngine.SetRenderHook(nullptr);
        PrintSummary(run);
    }
    return exitCode;
}
} // namespace tessel

#ifdef __EMSCRIPTEN__
#include "app/web/BrowserRun.inl"
#endif
