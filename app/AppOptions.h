#pragma once
// What the command line asked of a run.
#include "app/BotSkill.h"
#include "sdk/ads/DesktopAdSettings.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tessel
{
struct AppOptions
{
    // Without a window or GL: the null device, frames of exactly 1/60 s, as fast as possible.
    bool bHeadless = false;
    // Lets the bot play the game through touch input.
    bool bAutoplay = false;
    BotSkill Skill = BotSkill::Casual;
    // Seeded random taps, drags and back-key presses anywhere on the screen (app/Monkey.h).
    bool bMonkey = false;
    // Seeds the random source (and the bot) so that a run repeats; none: a fresh seed.
    std::optional<std::uint64_t> Seed;
    // Stop after this many frames / seconds of game time; 0 = no limit of that kind.
    long long Frames = 0;
    double Seconds = 0.0;
    // Write the frame to this PNG file and exit; frame number (from 1) or game time.
    std::string ScreenshotPath;
    long long ScreenshotFrame = 10;
    double ScreenshotSeconds = 0.0;
    // Write instead the frame ScreenshotPanelFrames (or ScreenshotSeconds, when set) after
    // the panel of this scene object name opened (its object became active), e.g. "WowPanel".
    std::string ScreenshotPanel;
    // Frames per second of a windowed run; none: the display's refresh rate when vsync is
    // not to be had. 0: as fast as possible.
    std::optional<double> FramesPerSecond;
    // A testing aid: every this many seconds of game time the player leaves (the application
    // pauses, so the game saves) and comes back on the next frame; 0 = never.
    double PauseEverySeconds = 0.0;
    // How the desktop ad network behaves (--ads).
    sdk::DesktopAdSettings AdSettings;
    // A testing aid: once this many seconds of game time have passed and a rewarded video
    // is loaded, the run asks for one as the revive panel does; 0 = never.
    double RequestVideoAtSeconds = 0.0;
#ifdef __EMSCRIPTEN__
    // The canvas's size in CSS pixels, chosen by the page.
    int BrowserWidth = 540;
    int BrowserHeight = 960;
    // Every frame steps exactly 1/60 s, however long it took (the page's "fixed").
    bool bFixedStep = false;
#endif
};

// 2.6 s of 1/60 s frames: a panel's opening and its controls' fades are over.
constexpr long long ScreenshotPanelFrames = 156;

// A headless run with no limit stops after this much game time.
constexpr double DefaultHeadlessSeconds = 600.0;
} // namespace tessel
