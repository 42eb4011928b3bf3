#pragma once
// A JSON-lines file of events in a folder, written the way a phone SDK keeps its queue on
// the device. Lines are buffered in memory and written when flushed: on request, at each
// application pause, at the end of the engine's run, at Close, and once the oldest
// buffered line is FlushEverySeconds old (real time, checked every frame).
//
// A flush is one write() of whole lines to the file opened with O_APPEND, so a process
// killed at any moment loses at most what was still buffered. A write that stops short (a
// full disk) is cut back to the last whole line; so is the end of a file that a process
// killed in the middle of a long write left with a part line, when the file is opened. Before a
// flush would take the file past RollOverBytes it rolls over: "name.jsonl" becomes
// "name.1.jsonl" (replacing the one kept from before) and a new file starts.
//
// A file that cannot be opened or written is logged once (until a write succeeds again)
// and never stops the game: its lines stay buffered for the next flush, up to
// MaxBufferedBytes, past which the oldest are dropped. Before Open, lines are dropped:
// there is nowhere to keep them.
#include "sdk/analytics/ServicePump.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tessel::sdk
{
class EventLogFile final : public IServicePumpClient
{
public:
    static constexpr std::uint64_t RollOverBytes = 4u * 1024u * 1024u;
    static constexpr double FlushEverySeconds = 10.0;
    static constexpr std::size_t MaxBufferedBytes = 1024u * 1024u;

    // `fileName` like "analytics.jsonl"; the rolled-over file is "analytics.1.jsonl".
    explicit EventLogFile(std::string fileName);
    ~EventLogFile() override;
    EventLogFile(const EventLogFile&) = delete;
    EventLogFile& operator=(const EventLogFile&) = delete;

    // Writes into `folder` from now on (after flushing into the folder used until now).
    void Open(const std::filesystem::path& folder);
    // Flushes and closes; lines appended afterwards are dropped until the next Open.
    void Close();
    bool IsOpen() const { return !Folder.empty(); }
    std::filesystem::path GetPath() const { return Folder / FileName; }
    std::filesystem::path GetRolledPath() const { return Folder / RolledFileName(FileName); }
    // "name.jsonl" → "name.1.jsonl".
    static std::string RolledFileName(const std::string& fileName);

    // Buffers one line: a complete JSON text without its line end.
    void Append(std::string_view line);
    // Writes the buffer; true when nothing is left in it.
    bool Flush();
    std::size_t BufferedBytes() const { return Buffer.size(); }
    // Lines dropped so far (before Open, or past MaxBufferedBytes).
    std::uint64_t DroppedLines() const { return Dropped; }

    void OnFrame() override;
    void OnPause() override { Flush(); }
    void OnEngineEnd() override { Flush(); }

private:
    bool OpenFile();
    void CutPartialLine();
    void CloseFile();
    void RollOver();
    void ReportFailure(const std::string& what);
    void DropOldestPastLimit();

    std::string FileName;
    std::filesystem::path Folder;
    std::string Buffer;
    double OldestBufferedAt = 0.0; // real seconds
    std::uint64_t Dropped = 0;
    int Descriptor = -1;
    bool bFailing = false;
};
} // namespace tessel::sdk
