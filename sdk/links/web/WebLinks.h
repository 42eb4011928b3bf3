#pragma once
// Links in the browser build: each allowed link opens in a new tab or window of the page's
// browser (window.open, without a reference back to the game's page). A blocked pop-up is
// logged as a warning; the game goes on either way.
#include "sdk/links/ILinks.h"

namespace tessel::sdk
{
class WebLinks final : public ILinks
{
public:
    bool Open(std::string_view link) override;
};
} // namespace tessel::sdk
