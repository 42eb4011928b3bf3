#include "sdk/analytics/EventLogFile.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessel::sdk
{
EventLogFile::EventLogFile(std::string fileName) : FileName(std::move(fileName)) { ServicePump::Register(*this); }

EventLogFile::~EventLogFile()
{
    ServicePump::Unregister(*this);
    Flush();
    CloseFile();
}

std::string EventLogFile::RolledFileName(const std::string& fileName)
{
    const std::filesystem::path name(fileName);
    return name.stem().string() + ".1" + name.extension().string();
}

void EventLogFile::Open(const std::filesystem::path& folder)
{
    if (IsOpen())
    {
        Close();
    }
    Folder = folder;
    bFailing = false;
}

void EventLogFile::Close()
{
    Flush();
    CloseFile();
    Buffer.clear();
    Folder.clear();
}

void EventLogFile::Append(std::string_view line)
{
    if (!IsOpen())
    {
        ++Dropped;
        return;
    }
    if (Buffer.empty())
    {
        OldestBufferedAt = Time::RealTimeAsDouble();
    }
    Buffer.append(line);
    Buffer.push_back('\n');
    DropOldestPastLimit();
    // The pump writes the buffer out in time, at pauses and when the run ends.
    ServicePump::EnsureRunning();
}

void EventLogFile::DropOldestPastLimit()
{
    if (Buffer.size() <= MaxBufferedBytes)
    {
        return;
    }
    std::size_t cut = 0;
    while (Buffer.size() - cut > MaxBufferedBytes)
    {
        const std::size_t end = Buffer.find('\n', cut);
        cut = end + 1; // every buffered line ends with '\n'
        ++Dropped;
    }
    Buffer.erase(0, cut);
}

void EventLogFile::OnFrame()
{
    if (!Buffer.empty() && Time::RealTimeAsDouble() - OldestBufferedAt >= FlushEverySeconds)
    {
        Flush();
    }
}

bool EventLogFile::OpenFile()
{
    if (Descriptor >= 0)
    {
        return true;
    }
    Descriptor = ::open(GetPath().c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (Descriptor < 0)
    {
        ReportFailure(fmt::format("cannot be opened ({})", std::strerror(errno)));
        return false;
    }
    CutPartialLine();
    return true;
}

void EventLogFile::CutPartialLine()
{
    // A process killed in the middle of a write of several pages may leave the start of a
    // line without its end; the lines appended next would be glued to it.
    struct stat status{};
    if (::fstat(Descriptor, &status) != 0 || status.st_size == 0)
    {
        return;
    }
    off_t end = status.st_size;
    char chunk[4096];
    while (end > 0)
    {
        const off_t start = end > static_cast<off_t>(sizeof(chunk)) ? end - static_cast<off_t>(sizeof(chunk)) : 0;
        const ssize_t count = ::pread(Descriptor, chunk, static_cast<std::size_t>(end - start), start);
        if (count != end - start)
        {
            return; // unreadable: leave the file as it is
        }
        for (ssize_t i = count - 1; i >= 0; --i)
        {
            if (chunk[i] == '\n')
            {
                const off_t keep = start + i + 1;
                if (keep != status.st_size && ::ftruncate(Descriptor, keep) == 0)
                {
                    Log::Warning(fmt::format("The event file {} ended in a part line; it is cut off", GetPath().string()));
                }
                return;
            }
        }
        end = start;
    }
    if (::ftruncate(Descriptor, 0) == 0)
    {
        Log::Warning(fmt::format("The event file {} held no whole line; it starts again", GetPath().string()));
    }
}

void EventLogFile::CloseFile()
{
    if (Descriptor >= 0)
    {
        ::close(Descriptor);
        Descriptor = -1;
    }
}

void EventLogFile::RollOver()
{
    CloseFile();
    std::error_code error;
    std::filesystem::rename(GetPath(), GetRolledPath(), error);
    if (error)
    {
        // Writing on into the full file keeps the events; the roll-over is tried again
        // at the next flush.
        ReportFailure(fmt::format("cannot be rolled over to {} ({})", GetRolledPath().string(), error.message()));
    }
}

void EventLogFile::ReportFailure(const std::string& what)
{
    if (!bFailing)
    {
        bFailing = true;
        Log::Error(fmt::format("The event file {} {}; its events are kept in memory for now", GetPath().string(), what));
    }
}

bool EventLogFile::Flush()
{
    if (Buffer.empty())
    {
        return true;
    }
    if (!IsOpen())
    {
        Dropped += static_cast<std::uint64_t>(std::count(Buffer.begin(), Buffer.end(), '\n'));
        Buffer.clear();
        return true;
    }
    if (!OpenFile())
    {
        return false;
    }
    struct stat status{};
    off_t size = ::fstat(Descriptor, &status) == 0 ? status.st_size : 0;
    if (size > 0 && static_cast<std::uint64_t>(size) + Buffer.size() > RollOverBytes)
    {
        RollOver();
        if (!OpenFile())
        {
            return false;
        }
        size = ::fstat(Descriptor, &status) == 0 ? status.st_size : 0;
    }
    ssize_t written = 0;
    do
    {
        written = ::write(Descriptor, Buffer.data(), Buffer.size());
    } while (written < 0 && errno == EINTR);
    if (written == static_cast<ssize_t>(Buffer.size()))
    {
        Buffer.clear();
        bFailing = false;
        return true;
    }
    const int writeError = written < 0 ? errno : ENOSPC;
    if (written > 0 && ::ftruncate(Descriptor, size) != 0)
    {
        // The part line stays (readers skip a line that is not JSON); a fresh descriptor
        // may do better at the next flush.
        CloseFile();
    }
    ReportFailure(fmt::format("cannot be written ({})", std::strerror(writeError)));
    return false;
}
} // namespace tessel::sdk
