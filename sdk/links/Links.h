#pragma once
// Where the game finds the link service. Until one is installed, the platform's is used:
// the desktop service (xdg-open), or window.open in the browser build (sdk/links/web).
#include "sdk/links/ILinks.h"

#include <string_view>

namespace tessel::sdk
{
class Links
{
public:
    static ILinks& Get();
    // Not owned; nullptr goes back to the platform's service.
    static void Install(ILinks* service);

    // The rule every service applies before passing a link on (see ILinks).
    static bool IsAllowed(std::string_view link);
    // Checks `link`; when it is refused, logs the warning "Link refused (only http, https and
    // market links are opened): " followed by the link (control characters shown as '?').
    static bool CheckAllowed(std::string_view link);
};
} // namespace tessel::sdk
