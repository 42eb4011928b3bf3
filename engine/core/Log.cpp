/*
 * Sends each log line to two places: the captures alive at that moment and a spdlog console logger
 * on standard error. The public calls funnel into Log::Write, which reads one process-wide state
 * holding the capture list, the console level and the on/off switch. Captures add themselves to
 * that list when built and leave it when destroyed, so the list also decides whether the console
 * is muted.
 */
#include "engine/core/Log.h"

#include "engine/core/Object.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace tessel
{
namespace
{
struct LogState
{
    std::vector<LogCapture*> Captures;
    LogLevel ConsoleLevel = LogLevel::Info;
    bool bConsoleEnabled = true;
    std::shared_ptr<spdlog::logger> Console;

    spdlog::logger& Logger()
    {
        // Built when the first line is printed and then kept, because spdlog throws when a logger
        // name is registered twice.
        if (!Console)
        {
            // Everything goes to standard error: standard output is kept for
            // what the program prints as its result (version, summaries).
            Console = spdlog::stderr_color_st("tessel");
            Console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
            // Lets spdlog pass everything, so ConsoleLevel alone sets the threshold.
            Console->set_level(spdlog::level::trace);
        }
        return *Console;
    }
};

LogState& State()
{
    // A function-local static is built on first use, so logging works even from another static's
    // constructor.
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level)
{
    switch (level)
    {
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}
} // namespace

const char* ToString(LogLevel level)
{
    switch (level)
    {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Info(std::string_view message, const Object* context) { Write(LogLevel::Info, message, context); }
void Log::Warning(std::string_view message, const Object* context) { Write(LogLevel::Warning, message, context); }
void Log::Error(std::string_view message, const Object* context) { Write(LogLevel::Error, message, context); }

void Log::Write(LogLevel level, std::string_view message, const Object* context)
{
    LogState& state = State();
    std::string contextName = context ? std::string(context->GetName()) : std::string();
    bool bEcho = state.Captures.empty();
    for (LogCapture* capture : state.Captures)
    {
        capture->RecordsSeen.push_back(LogRecord{level, std::string(message), contextName});
        // One echoing capture unmutes the console, even when the others are silent.
        bEcho = bEcho || capture->bEcho;
    }
    // Levels compare in declaration order: with ConsoleLevel at Warning, Info (0 < 1) stops here
    // and Error (2) goes on.
    if (!bEcho || !state.bConsoleEnabled || level < state.ConsoleLevel)
    {
        return;
    }
    if (context)
    {
        // The message is an argument, not the format string, so braces in it print as they are.
        state.Logger().log(ToSpd(level), "{} (context: {})", message, contextName);
    }
    else
    {
        state.Logger().log(ToSpd(level), "{}", message);
    }
}

void Log::SetConsoleLevel(LogLevel level) { State().ConsoleLevel = level; }
void Log::SetConsoleEnabled(bool enabled) { State().bConsoleEnabled = enabled; }

LogCapture::LogCapture(bool echo) : bEcho(echo) { State().Captures.push_back(this); }

LogCapture::~LogCapture()
{
    auto& captures = State().Captures;
    // Removal goes by address, so captures may end in any order.
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

int LogCapture::Count(LogLevel level, std::string_view message) const
{
    return static_cast<int>(std::count_if(RecordsSeen.begin(), RecordsSeen.end(), [&](const LogRecord& r) {
        return r.Level == level && r.Message == message;
    }));
}

int LogCapture::CountLevel(LogLevel level) const
{
    return static_cast<int>(
        std::count_if(RecordsSeen.begin(), RecordsSeen.end(), [&](const LogRecord& r) { return r.Level == level; }));
}
} // namespace tessel
