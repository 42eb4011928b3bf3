#include "app/AppRunner.h"

#include "app/DemoScene.h"
#include "engine/render/FrameRenderer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEventSystem.h"
#include "engine/platform/Window.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/PngFile.h"
#include "engine/render/gl/GlRenderDevice.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace tessel
{
namespace
{
constexpr float FixedFrameSeconds = 1.0f / 60.0f;
constexpr float LongestFrameSeconds = 0.1f;

volatile std::sig_atomic_t bSignalled = 0;

extern "C" void OnQuitSignal(int) { bSignalled = 1; }
} // namespace

AppRunner::AppRunner(const AppOptions& options)
    : Options(options)
{
}

void AppRunner::InstallSignalHandlers()
{
    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);
}

void AppRunner::StartScene(Engine& engine)
{
    RegisterDemoScene(engine.GetScenes());
    engine.GetScenes().LoadScene(DemoSceneName);
}

int AppRunner::Run() { return Options.bHeadless ? RunHeadless() : RunWindowed(); }

bool AppRunner::IsOverLimit(long long frames, double gameSeconds) const
{
    return (Options.Frames > 0 && frames >= Options.Frames) ||
           (Options.Seconds > 0.0 && gameSeconds >= Options.Seconds);
}

int AppRunner::RunHeadless()
{
    if (Options.Frames <= 0 && Options.Seconds <= 0.0)
    {
        Options.Seconds = DefaultHeadlessSeconds;
    }
    Engine engine;
    Input input(engine);
    PointerEventSystem pointers(input);
    NullRenderDevice device;
    FrameRenderer renderer;
    StartScene(engine);
    engine.SetRenderHook([&] { renderer.RenderFrame(engine, device); });
    long long frames = 0;
    while (!bSignalled && !IsOverLimit(frames, engine.GetClock().GameTime))
    {
        engine.Step(FixedFrameSeconds);
        ++frames;
    }
    engine.SetRenderHook(nullptr);
    std::printf("tessel: %lld frames, %.3f s of game time\n", frames, engine.GetClock().GameTime);
    return 0;
}

int AppRunner::RunWindowed()
{
    std::string error;
    std::unique_ptr<Window> window = Window::Open(WindowOptions{}, error);
    if (!window)
    {
        std::fprintf(stderr, "tessel: %s; run with --headless --autoplay to play without a window\n", error.c_str());
        return 2;
    }
    Log::Info("window: " + std::to_string(window->DrawableWidth()) + " x " +
              std::to_string(window->DrawableHeight()) + " pixels, GL " + window->ContextDescription());

    const bool bScreenshot = !Options.ScreenshotPath.empty();
    int exitCode = 0;
    {
        Engine engine;
        Input input(engine);
        PointerEventSystem pointers(input);
        GlRenderDevice device;
        FrameRenderer renderer;
        StartScene(engine);
        engine.SetRenderHook([&] { renderer.RenderFrame(engine, device); });

        using Clock = std::chrono::steady_clock;
        Clock::time_point last = Clock::now();
        long long frames = 0;
        bool bShotTaken = false;
        while (!bSignalled && !window->IsQuitRequested())
        {
            window->PumpEvents(&input);
            const Clock::time_point now = Clock::now();
            const float realSeconds = std::chrono::duration<float>(now - last).count();
            last = now;
            engine.Step(bScreenshot ? FixedFrameSeconds : std::min(realSeconds, LongestFrameSeconds));
            ++frames;
            const double gameSeconds = engine.GetClock().GameTime;
            if (bScreenshot && (Options.ScreenshotSeconds > 0.0 ? gameSeconds >= Options.ScreenshotSeconds
                                                                : frames >= Options.ScreenshotFrame))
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
            if (IsOverLimit(frames, gameSeconds))
            {
                break;
            }
        }
        if (bScreenshot && !bShotTaken)
        {
            std::fprintf(stderr, "tessel: the run ended before the screenshot was due\n");
            exitCode = 1;
        }
        engine.SetRenderHook(nullptr);
    }
    return exitCode;
}
} // namespace tessel
