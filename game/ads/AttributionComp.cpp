/*
 * Links the game and the attribution SDK in both directions. Init fetches the shared SDK object,
 * registers this component as its listener and starts it; afterwards the event methods send
 * through the stored pointer and the SDK answers through the conversion callbacks. Until Init has
 * run the pointer is null and events are dropped silently.
 */
#include "game/ads/AttributionComp.h"

#include "engine/core/BuildSettings.h"
#include "engine/core/Log.h"
#include "sdk/attribution/Attribution.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <map>

namespace tessel::game
{
void AttributionComp::Init()
{
    Sdk = &sdk::Attribution::Get();
    // The listener is handed over before StartSdk, so a callback raised by the start already has a
    // receiver.
    Sdk->InitSdk(BuildSettings::Get("AttributionDevKey"), this);
    Sdk->StartSdk();
}

void AttributionComp::OnRewardedShown(std::string_view placement)
{
    if (Sdk)
    {
        Sdk->SendEvent("RV_finish", {{"Placement", std::string(placement)}});
    }
}

void AttributionComp::GameEnd(int maxPow)
{
    if (Sdk)
    {
        Sdk->SendEvent("Progress", {{"MaxPower", std::to_string(maxPow)}});
    }
}

void AttributionComp::ReadData(std::string_view callback, const std::string& text)
{
    // With exceptions off, malformed text gives a discarded value instead of throwing into the
    // SDK's callback. An array or a bare number does parse, but the map conversion below would
    // throw on it, hence the object test.
    const nlohmann::json data = nlohmann::json::parse(text, nullptr, false);
    if (data.is_discarded() || !data.is_object())
    {
        Log::Warning(fmt::format("{}: the data is not a JSON object", callback), this);
        return;
    }
    // Read into a key-value map and used no further.
    const auto values = data.get<std::map<std::string, nlohmann::json>>();
    (void)values;
}

void AttributionComp::onConversionDataSuccess(const std::string& conversionData)
{
    ReadData("onConversionDataSuccess", conversionData);
}

void AttributionComp::onConversionDataFail(const std::string& error)
{
    Log::Warning(fmt::format("onConversionDataFail: {}", error), this);
}

void AttributionComp::onAppOpenAttribution(const std::string& attributionData)
{
    ReadData("onAppOpenAttribution", attributionData);
}

void AttributionComp::onAppOpenAttributionFailure(const std::string& error)
{
    Log::Warning(fmt::format("onAppOpenAttributionFailure: {}", error), this);
}
} // namespace tessel::game
