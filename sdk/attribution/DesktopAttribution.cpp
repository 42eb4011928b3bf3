/*
 * Appends events to a local log and replays conversion results from a JSON file to the listener.
 * Open and InitSdk come before StartSdk, which needs a key, takes a new session id and turns the
 * conversion file into a list of pending calls. ServicePump then drives OnFrame, which delivers
 * that list in a later frame, and OnEngineEnd, which discards what is left of it.
 */
#include "sdk/attribution/DesktopAttribution.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "sdk/analytics/EventLine.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>

namespace tessel::sdk
{
// Registering here also creates the pump's client list before this object is complete, so for a
// static instance the list is destroyed later and the destructor can still unregister.
DesktopAttribution::DesktopAttribution() : File(FileName) { ServicePump::Register(*this); }

DesktopAttribution::~DesktopAttribution() { ServicePump::Unregister(*this); }

void DesktopAttribution::Open(const std::filesystem::path& folder)
{
    File.Open(folder);
    Folder = folder;
}

void DesktopAttribution::Close()
{
    File.Close();
    Folder.clear();
}

void DesktopAttribution::InitSdk(std::string_view devKey, IConversionListener* listener)
{
    DevKey = devKey;
    Listener = listener;
    // A listener that is no engine object casts to null, which leaves the handle unset; OnFrame
    // then relies on the raw pointer alone.
    ListenerObject = Handle<Object>(dynamic_cast<Object*>(listener));
    bInitialized = true;
}

void DesktopAttribution::StartSdk()
{
    if (!bInitialized || DevKey.empty())
    {
        Log::Error("Attribution: the SDK cannot start without a developer key");
        return;
    }
    bStarted = true;
    bWarnedNotStarted = false;
    SessionId = NewSessionId();
    // A second start replaces the undelivered calls of the first instead of adding to them.
    PendingCallbacks.clear();
    StartFrame = Time::FrameCount();
    ReadConversionFile();
    if (!PendingCallbacks.empty())
    {
        ServicePump::EnsureRunning();
    }
}

void DesktopAttribution::ReadConversionFile()
{
    if (Folder.empty())
    {
        return;
    }
    const std::filesystem::path path = Folder / ConversionFileName;
    std::error_code error;
    if (!std::filesystem::exists(path, error))
    {
        return;
    }
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const nlohmann::json data = nlohmann::json::parse(text, nullptr, false);
    // Parsing without exceptions marks bad text as discarded, and a file that could not be opened
    // leaves the stream failed; both end here as one failure callback.
    if (!in || data.is_discarded() || !data.is_object())
    {
        const std::string reason = fmt::format("{} is not a JSON object", ConversionFileName);
        Log::Warning("Attribution: " + reason);
        PendingCallbacks.emplace_back([reason](IConversionListener& l) { l.onConversionDataFail(reason); });
        return;
    }
    // A member of another type than expected is passed on as its JSON text.
    const auto textOf = [](const nlohmann::json& value) {
        // dump() would leave a string in its quotes: "no network" has to arrive without them,
        // while a number 5 arrives as the text 5.
        return value.is_string() ? value.get<std::string>() : value.dump();
    };
    if (const auto found = data.find("conversionData"); found != data.end())
    {
        PendingCallbacks.emplace_back([t = found->dump()](IConversionListener& l) { l.onConversionDataSuccess(t); });
    }
    if (const auto found = data.find("conversionError"); found != data.end())
    {
        PendingCallbacks.emplace_back([t = textOf(*found)](IConversionListener& l) { l.onConversionDataFail(t); });
    }
    if (const auto found = data.find("appOpenAttribution"); found != data.end())
    {
        PendingCallbacks.emplace_back([t = found->dump()](IConversionListener& l) { l.onAppOpenAttribution(t); });
    }
    if (const auto found = data.find("appOpenAttributionError"); found != data.end())
    {
        PendingCallbacks.emplace_back(
            [t = textOf(*found)](IConversionListener& l) { l.onAppOpenAttributionFailure(t); });
    }
}

void DesktopAttribution::SendEvent(std::string_view eventName, const EventParams& values)
{
    if (!bStarted)
    {
        if (!bWarnedNotStarted)
        {
            bWarnedNotStarted = true;
            Log::Warning(fmt::format("Attribution: the SDK has not started; event {} is dropped", eventName));
        }
        return;
    }
    if (File.IsOpen())
    {
        File.Append(EventLine(SessionId, eventName, values));
    }
}

void DesktopAttribution::OnFrame()
{
    // Work queued in frame 7 waits while the count is 7 and goes out in frame 8.
    if (PendingCallbacks.empty() || Time::FrameCount() <= StartFrame)
    {
        return;
    }
    std::vector<std::function<void(IConversionListener&)>> due;
    // Taken out first, because a listener may call StartSdk, which clears and refills
    // PendingCallbacks during this loop.
    due.swap(PendingCallbacks);
    for (const auto& call : due)
    {
        // A listener that is an engine object may have been destroyed since the start.
        if (Listener && (!ListenerObject.IsSet() || ListenerObject.Get()))
        {
            call(*Listener);
        }
    }
}

void DesktopAttribution::OnEngineEnd()
{
    PendingCallbacks.clear();
    // An engine object goes away with its engine, so it is forgotten; a plain listener stays for
    // the next run.
    if (ListenerObject.IsSet())
    {
        Listener = nullptr;
        ListenerObject.Reset();
    }
}
} // namespace tessel::sdk
