#pragma once
// The engine's log: three levels, messages written exactly as given, an optional
// context object whose name is shown with the line. Tests capture lines with LogCapture.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tessel
{
class Object;

enum class LogLevel
{
    Info,
    Warning,
    Error
};

struct LogRecord
{
    LogLevel Level = LogLevel::Info;
    std::string Message;
    std::string Context; // name of the context object; empty when none was given
};

class Log
{
public:
    static void Info(std::string_view message, const Object* context = nullptr);
    static void Warning(std::string_view message, const Object* context = nullptr);
    static void Error(std::string_view message, const Object* context = nullptr);
    static void Write(LogLevel level, std::string_view message, const Object* context = nullptr);

    // Lines below this level are not printed (they still reach captures).
    static void SetConsoleLevel(LogLevel level);
    static void SetConsoleEnabled(bool enabled);
};

// Records every log line written while it lives; nests. Console output is muted
// while a capture is active unless `echo` is true.
class LogCapture
{
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogRecord>& Records() const { return RecordsSeen; }
    // Number of lines with exactly this level and message.
    int Count(LogLevel level, std::string_view message) const;
    bool Has(LogLevel level, std::string_view message) const { return Count(level, message) > 0; }
    int CountLevel(LogLevel level) const;
    void Clear() { RecordsSeen.clear(); }

private:
    friend class Log;
    std::vector<LogRecord> RecordsSeen;
    bool bEcho;
};

const char* ToString(LogLevel level);
} // namespace tessel
