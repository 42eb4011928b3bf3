#pragma once
// The install-attribution SDK on a desktop. Started with a developer key, it writes each
// event as one line of "attribution.jsonl" in the folder it is opened on, the same way as
// the event-analytics stand-in (EventLine.h, EventLogFile.h). Its conversion callbacks
// are fed, on the frame after the start, from "attribution-conversion.json" in that
// folder when there is one, a JSON object with any of:
//   "conversionData": {…}            → onConversionDataSuccess(the object as JSON text)
//   "conversionError": "text"        → onConversionDataFail(text)
//   "appOpenAttribution": {…}        → onAppOpenAttribution(the object as JSON text)
//   "appOpenAttributionError": "text" → onAppOpenAttributionFailure(text)
// A file that is not such an object gives onConversionDataFail with the reason.
// Without a key the SDK does not start, and events are dropped with a warning.
#include "engine/core/Handle.h"
#include "sdk/analytics/EventLogFile.h"
#include "sdk/attribution/IAttribution.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tessel::sdk
{
class DesktopAttribution final : public IAttribution, public IServicePumpClient
{
public:
    static constexpr const char* FileName = "attribution.jsonl";
    static constexpr const char* ConversionFileName = "attribution-conversion.json";

    DesktopAttribution();
    ~DesktopAttribution() override;

    void Open(const std::filesystem::path& folder);
    void Close();

    void InitSdk(std::string_view devKey, IConversionListener* listener) override;
    void StartSdk() override;
    void SendEvent(std::string_view eventName, const EventParams& values) override;

    bool IsStarted() const { return bStarted; }
    const std::string& GetSessionId() const { return SessionId; }
    EventLogFile& GetFile() { return File; }

    void OnFrame() override;
    void OnPause() override {}
    void OnEngineEnd() override;

private:
    void ReadConversionFile();

    EventLogFile File;
    std::filesystem::path Folder;
    std::string DevKey;
    IConversionListener* Listener = nullptr;
    Handle<Object> ListenerObject; // set when the listener is an engine object
    std::string SessionId;
    std::vector<std::function<void(IConversionListener&)>> PendingCallbacks;
    std::int64_t StartFrame = 0;
    bool bInitialized = false;
    bool bStarted = false;
    bool bWarnedNotStarted = false;
};
} // namespace tessel::sdk
