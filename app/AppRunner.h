#pragma once
// Runs the program's frame loop: headless (null device, fixed frame time) or in a window
// (real clock, frames capped at 0.1 s, paced as app/FramePacing.h says), until a limit, the
// window closing, SIGINT or SIGTERM.
// A screenshot run steps exactly 1/60 s per frame, so the picture does not depend on the
// machine's speed. With --pause-every the loop pauses the application after a frame and
// resumes it before the next one, as a player leaving for a moment would.
#include "app/AppOptions.h"

namespace tessel
{
// With --pause-every: the game time of the next pause after one at `gameSeconds`, the next
// whole multiple of `periodSeconds`, always later than `gameSeconds`, computed in constant time.
double NextPauseAfter(double gameSeconds, double periodSeconds);

class AppRunner
{
public:
    explicit AppRunner(const AppOptions& options);

    // The process exit code: 0 done, 1 a screenshot that could not be made, 2 no window.
    int Run();

#ifdef __EMSCRIPTEN__
    // Starts the browser's frame loop (app/web/BrowserRun.inl) and returns at once: 0, or 2
    // when the page offers no WebGL2.
    int RunInBrowser();
#endif

    // Makes SIGINT and SIGTERM end the loop after the current frame.
    static void InstallSignalHandlers();

private:
    int RunHeadless();
    int RunWindowed();
    bool IsOverLimit(long long frames, double gameSeconds) const;

    AppOptions Options;
};
} // namespace tessel
