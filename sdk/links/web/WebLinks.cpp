/*
 * Opens a checked link in a new browser tab or window through JavaScript, turning an exception
 * there into a false result.
 */
#include "sdk/links/web/WebLinks.h"

#include "engine/core/Log.h"
#include "sdk/links/Links.h"

#include <emscripten.h>

#include <string>

namespace tessel::sdk
{
bool WebLinks::Open(std::string_view link)
{
    if (!Links::CheckAllowed(link))
    {
        return false;
    }
    // A string_view need not end in a zero byte, but UTF8ToString reads up to one, so the link is
    // copied first.
    const std::string text(link);
    // "noopener": the opened page gets no handle on the game's page.
    const int bOpened = EM_ASM_INT(
        {
            try
            {
                window.open(UTF8ToString($0), "_blank", "noopener");
                return 1;
            }
            catch (e)
            {
                return 0;
            }
        },
        text.c_str());
    Log::Info("Link opened in the browser: " + text);
    if (!bOpened)
    {
        Log::Warning("The browser refused to open the link " + text);
    }
    return bOpened != 0;
}
} // namespace tessel::sdk
