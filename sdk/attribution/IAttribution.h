#pragma once
// The install-attribution SDK: started with the game's developer key and a receiver of
// its conversion callbacks, it attributes the install and takes named events with text
// values. Conversion callbacks arrive on the main thread, on a frame after the start.
#include "sdk/analytics/EventParams.h"

#include <string>
#include <string_view>

namespace tessel::sdk
{
// Receives what the SDK learns of the install and of how the app was opened; each
// callback carries one text (a JSON object of conversion data, or an error text).
class IConversionListener
{
public:
    virtual ~IConversionListener() = default;
    virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
    virtual void onConversionDataFail(const std::string& error) = 0;
    virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
    virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
};

class IAttribution
{
public:
    virtual ~IAttribution() = default;
    // `listener` is not owned; it must outlive the SDK's use of it or be an engine object
    // (whose destruction the SDK notices).
    virtual void InitSdk(std::string_view devKey, IConversionListener* listener) = 0;
    virtual void StartSdk() = 0;
    // Values are texts.
    virtual void SendEvent(std::string_view eventName, const EventParams& values) = 0;
};
} // namespace tessel::sdk
