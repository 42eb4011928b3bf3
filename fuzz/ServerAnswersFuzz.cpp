// What the server connection reads from outside: the service token (a JSON Web Token whose
// payload's "exp" sets the expiry) and the answers handed to the request routines.
#include "FuzzSupport.h"
#include "game/net/ServerConnection.h"

#include <cstdlib>

using namespace tessel;
using namespace tessel::game;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Quiet();
    const std::string_view text = fuzz::Text(data, size);
    if (const std::optional<DateTime> end = ServerConnection::TokenEndTimeOf(text))
    {
        if (!end->IsValid())
        {
            std::abort(); // every expiry is a real calendar time, clamped to the calendar
        }
    }
    ResponseData answer;
    answer.Data = std::string(text);
    answer.StatusCode = size;
    (void)answer.DataReceived();
    if (answer.ToString().size() < text.size())
    {
        std::abort();
    }
    return 0;
}
