#pragma once
// Starts the install-attribution SDK with the build setting AttributionDevKey, receiving
// its conversion callbacks, and sends the attribution events:
//   "RV_finish"  Placement   with every outcome of a rewarded video
//   "Progress"   MaxPower    at every game over, the largest power as decimal text
#include "engine/core/Component.h"
#include "sdk/attribution/IAttribution.h"

#include <string>
#include <string_view>

namespace tessel::game
{
class AttributionComp : public Component, public sdk::IConversionListener
{
public:
    void Init();
    void OnRewardedShown(std::string_view placement);
    void GameEnd(int maxPow);

    // The SDK's conversion callbacks. The data is read as a JSON object and not used
    // further; failures are logged.
    void onConversionDataSuccess(const std::string& conversionData) override;
    void onConversionDataFail(const std::string& error) override;
    void onAppOpenAttribution(const std::string& attributionData) override;
    void onAppOpenAttributionFailure(const std::string& error) override;

private:
    void ReadData(std::string_view callback, const std::string& text);

    sdk::IAttribution* Sdk = nullptr; // the SDK that Init started
};
} // namespace tessel::game
