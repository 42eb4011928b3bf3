// AppRunner::RunInBrowser, the frame loop of the browser build. Included at the end of
// app/AppRunner.cpp (it runs the same GameRun as the desktop loops) in __EMSCRIPTEN__ builds.
//
// The browser drives the frames: emscripten_set_main_loop calls Frame 60 times a second
// from a timer (a requestAnimationFrame loop runs no frame in a page that is not drawn,
// such as a headless one under a virtual time budget). Run returns at once; the run lives
// on the heap until its limit ends it. Each frame steps the real time since the last one,
// at most 0.1 s (exactly 1/60 s with AppOptions::bFixedStep, which the page asks for with
// "fixed").
//
// The page tells the run when it is hidden or left (visibilitychange, pagehide): the game
// pauses at once, which saves it, and the page then writes its storage through (web/shell.js).
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameMode.h"
#include "sdk/analytics/ServicePump.h"

#include <emscripten.h>
#include <emscripten/html5.h>

namespace tessel
{
namespace
{
struct BrowserRun
{
    AppOptions Options;
    std::unique_ptr<Window> TheWindow;
    std::unique_ptr<GlRenderDevice> Device;
    std::unique_ptr<GameRun> Run;
    double LastMilliseconds = 0.0;
    // The longest a frame took to run (not the time between frames), for the page's state.
    double LongestFrameMilliseconds = 0.0;
    double NextProgressSeconds = ProgressEverySeconds;
    bool bPageHidden = false;
    bool bFinished = false;
    std::string StateText;
};

BrowserRun* Current = nullptr;

void SetBackground(BrowserRun& browser, bool bBackground)
{
    GameRun& run = *browser.Run;
    if (bBackground)
    {
        run.AdoptSimulatedPause();
    }
    if (bBackground == run.TheEngine.IsApplicationPaused())
    {
        return;
    }
    run.TheEngine.SetApplicationPaused(bBackground);
    run.Audio->SetPaused(bBackground);
    Log::Info(bBackground ? "Paused in the background" : "Resumed");
    browser.LastMilliseconds = emscripten_get_now();
}

void Finish(BrowserRun& browser)
{
    browser.bFinished = true;
    emscripten_cancel_main_loop();
    PauseForExit(*browser.Run);
    browser.Run->TheEngine.SetRenderHook(nullptr);
    PrintSummary(*browser.Run);
    // The page writes the saved game through and says the run is over.
    EM_ASM({
        if (Module.tesselFinished)
        {
            Module.tesselFinished();
        }
    });
}

void StepFrame();

// An exception out of a frame would otherwise reach the browser as a bare number.
void Frame()
{
    try
    {
        StepFrame();
    }
    catch (const std::exception& error)
    {
        Log::Error(std::string("The game stopped: ") + error.what());
        emscripten_cancel_main_loop();
    }
}

void StepFrame()
{
    BrowserRun& browser = *Current;
    GameRun& run = *browser.Run;
    browser.TheWindow->PumpEvents(&run.TouchInput);
    const bool bBackground = browser.bPageHidden || browser.TheWindow->IsInBackground();
    if (!bBackground)
    {
        run.EndSimulatedPause();
    }
    SetBackground(browser, bBackground);
    if (bBackground)
    {
        return;
    }
    const double now = emscripten_get_now();
    const float realSeconds = static_cast<float>((now - browser.LastMilliseconds) / 1000.0);
    browser.LastMilliseconds = now;
    run.Step(browser.Options.bFixedStep ? FixedFrameSeconds : std::clamp(realSeconds, 0.0f, LongestFrameSeconds));
    browser.LongestFrameMilliseconds = std::max(browser.LongestFrameMilliseconds, emscripten_get_now() - now);
    const double gameSeconds = run.TheEngine.GetClock().GameTime;
    if (browser.Options.bAutoplay && gameSeconds >= browser.NextProgressSeconds)
    {
        // As a headless run says how the bot fares, on the console.
        const PlayStats stats = run.Summary.GetStats();
        std::fprintf(stderr, "tessel: %.0f s: score %d, best %d, largest %lld, cubes %d, launches %lld, games %lld\n",
                     gameSeconds, stats.Score, stats.BestScore, static_cast<long long>(stats.MaxNumber),
                     stats.CubesOnField, static_cast<long long>(stats.Launches), static_cast<long long>(stats.Games));
        browser.NextProgressSeconds += ProgressEverySeconds;
    }
    if (browser.Options.Frames > 0 || browser.Options.Seconds > 0.0)
    {
        const bool bOver = (browser.Options.Frames > 0 && run.Frames >= browser.Options.Frames) ||
                           (browser.Options.Seconds > 0.0 && run.TheEngine.GetClock().GameTime >= browser.Options.Seconds);
        if (bOver)
        {
            Finish(browser);
        }
    }
}

// The centre of an interactable button, in drawable pixels from the bottom-left, as JSON.
std::string ButtonJson(std::string_view name)
{
    SceneObject* object = Engine::Current().FindObjectByName(name);
    Button* button = object ? object->GetComponent<Button>() : nullptr;
    const RectTransform* rect = object ? object->GetComponent<RectTransform>() : nullptr;
    if (!button || !rect || !button->IsInteractable() || !CanvasGroup::BlocksRaycasts(*object))
    {
        return "null";
    }
    const glm::vec2 centre = rect->GetScreenRect().Center();
    return fmt::format("[{:.1f},{:.1f}]", centre.x, centre.y);
}
} // namespace

int AppRunner::RunInBrowser()
{
    assert(Current == nullptr && "one browser run per page");
    auto browser = std::make_unique<BrowserRun>();
    browser->Options = Options;
    std::string error;
    WindowOptions windowOptions;
    windowOptions.Api = GlApi::EsOnly;
    windowOptions.bResizable = true; // the canvas follows the browser window (web/index.html)
    windowOptions.Width = Options.BrowserWidth;
    windowOptions.Height = Options.BrowserHeight;
    browser->TheWindow = Window::Open(windowOptions, error);
    if (!browser->TheWindow)
    {
        std::fprintf(stderr, "tessel: %s; this browser offers no WebGL2\n", error.c_str());
        return 2;
    }
    Log::Info("canvas: " + std::to_string(browser->TheWindow->DrawableWidth()) + " x " +
              std::to_string(browser->TheWindow->DrawableHeight()) + " pixels, GL " +
              browser->TheWindow->ContextDescription());
    browser->Device = std::make_unique<GlRenderDevice>();
    browser->Run = std::make_unique<GameRun>(Options, ChooseSeed(Options));
    GameRun& run = *browser->Run;
    GlRenderDevice& device = *browser->Device;
    run.TheEngine.SetRenderHook([&run, &device] { run.Renderer.RenderFrame(run.TheEngine, device); });
    // Lines buffered before the engine existed (the session's start) are written at the
    // next pause too: a page is never closed the orderly way a program ends.
    sdk::ServicePump::EnsureRunning();
    browser->LastMilliseconds = emscripten_get_now();
    Current = browser.release();
    // Never destroyed: the page ends the run by going away.
    emscripten_set_main_loop(&Frame, 60, 0);
    return 0;
}
} // namespace tessel

extern "C"
{
// The page was hidden (1) or shown again (0): visibilitychange and pagehide.
EMSCRIPTEN_KEEPALIVE void tessel_web_set_hidden(int bHidden)
{
    using namespace tessel;
    if (!Current || Current->bFinished)
    {
        return;
    }
    Current->bPageHidden = bHidden != 0;
    SetBackground(*Current, Current->bPageHidden);
}

// The page is going away (pagehide): a bot's run ends there, with its summary line, as a
// desktop run does when its window closes; any other run pauses as when hidden.
EMSCRIPTEN_KEEPALIVE void tessel_web_page_left()
{
    using namespace tessel;
    if (!Current || Current->bFinished)
    {
        return;
    }
    if (Current->Options.bAutoplay)
    {
        Finish(*Current);
        return;
    }
    Current->bPageHidden = true;
    SetBackground(*Current, true);
}

// What the page and its tests can see of the run, as one JSON object: frames and game time,
// whether it is paused or over, the centres of the terms panel's accept button and terms
// link (null unless they can be tapped; drawable pixels from the bottom-left), the canvas's
// drawable size, the score, best score, cubes on the field and launches of the game in
// progress, and the longest any frame took to run.
EMSCRIPTEN_KEEPALIVE const char* tessel_web_state()
{
    using namespace tessel;
    if (!Current)
    {
        return "null";
    }
    GameRun& run = *Current->Run;
    const PlayStats stats = run.Summary.GetStats();
    Current->StateText = fmt::format(
        "{{\"frames\":{},\"seconds\":{:.3f},\"paused\":{},\"finished\":{},\"acceptTerms\":{},\"termsLink\":{},"
        "\"playing\":{},\"width\":{},\"height\":{},\"score\":{},\"bestScore\":{},\"cubes\":{},\"launches\":{},"
        "\"longestFrameMs\":{:.1f}}}",
        run.Frames, run.TheEngine.GetClock().GameTime, run.TheEngine.IsApplicationPaused(), Current->bFinished,
        ButtonJson("AcceptTerms"), ButtonJson("TermsLink"), game::GameMode::Exist(), Current->TheWindow->DrawableWidth(),
        Current->TheWindow->DrawableHeight(), stats.Score, stats.BestScore, stats.CubesOnField,
        static_cast<long long>(stats.Launches), Current->LongestFrameMilliseconds);
    return Current->StateText.c_str();
}
}
