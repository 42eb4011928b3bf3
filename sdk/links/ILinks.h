#pragma once
// Opening a link in the system browser or the store. A link is outside input: only
// http://, https:// and market:// links (scheme in any case, at least one character after
// "//", no white space or control characters) are passed on; anything else is refused
// with a warning. Failures of the platform are logged, never raised.
#include <string_view>

namespace tessel::sdk
{
class ILinks
{
public:
    virtual ~ILinks() = default;
    // True when the link was handed to the platform (not whether a page opened).
    virtual bool Open(std::string_view link) = 0;
};
} // namespace tessel::sdk
