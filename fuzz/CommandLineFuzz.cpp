// The command line: the input split at NUL bytes into arguments.
#include "FuzzSupport.h"
#include "app/CommandLine.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace tessel;

// Builds an argv from the input, parses it and aborts when the result breaks a rule. The bytes
// "a", NUL, "b" become {"tessel", "a", "b"}; empty input still gives one empty argument after the
// program name.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Quiet();
    std::vector<std::string> arguments{"tessel"};
    std::string current;
    for (std::size_t i = 0; i < size && arguments.size() < 64; ++i)
    {
        if (data[i] == 0)
        {
            arguments.push_back(current);
            current.clear();
        }
        else
        {
            current += static_cast<char>(data[i]);
        }
    }
    // The text after the last NUL has no terminator of its own, so it is added here.
    arguments.push_back(current);
    // Pointers are taken only once `arguments` has stopped growing: a reallocation would leave
    // earlier c_str() results dangling.
    std::vector<const char*> argv;
    for (const std::string& argument : arguments)
    {
        argv.push_back(argument.c_str());
    }
    const ParsedCommandLine parsed = CommandLine::Parse(static_cast<int>(argv.size()), argv.data());
    if (parsed.Line)
    {
        // What is accepted is in range: finite, and never a limit that means "none".
        const AppOptions& options = parsed.Line->Options;
        // NaN compares false with everything, so `Seconds < 0.0` alone would let it through; the
        // isfinite tests catch it.
        if (!std::isfinite(options.Seconds) || options.Seconds < 0.0 || !std::isfinite(options.PauseEverySeconds) ||
            options.PauseEverySeconds < 0.0 || options.Frames < 0 || options.ScreenshotFrame < 1 ||
            !std::isfinite(options.ScreenshotSeconds) || !std::isfinite(options.RequestVideoAtSeconds) ||
            (options.FramesPerSecond && !std::isfinite(*options.FramesPerSecond)))
        {
            std::abort();
        }
    }
    else if (parsed.ExitCode != 0 && parsed.ExitCode != CommandLine::UsageErrorCode)
    {
        std::abort();
    }
    return 0;
}
