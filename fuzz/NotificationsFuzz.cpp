// notifications.json, the schedule of return invitations kept in the data folder.
#include "FuzzSupport.h"
#include "sdk/notifications/NotificationSchedule.h"

#include <cstdlib>

using namespace tessel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Quiet();
    std::string error;
    const auto schedule = sdk::NotificationSchedule::FromJson(fuzz::Text(data, size), error);
    if (!schedule && error.empty())
    {
        std::abort(); // a refusal always says why
    }
    return 0;
}
