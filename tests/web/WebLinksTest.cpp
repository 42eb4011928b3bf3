// Links in the page go to window.open, in a new tab that gets no handle on the game's page
// ("noopener"); links the link rule refuses never reach the browser.
#include "sdk/links/web/WebLinks.h"

#include <emscripten.h>
#include <gtest/gtest.h>

#include <string>

namespace tessel::sdk
{
namespace
{
int OpenedCount() { return EM_ASM_INT({ return Module.tesselOpened.length; }); }

bool LastOpenedIs(const std::string& call)
{
    return EM_ASM_INT({ return Module.tesselOpened[Module.tesselOpened.length - 1] == UTF8ToString($0); },
                      call.c_str()) != 0;
}

TEST(WebLinks, AllowedLinksOpenInANewTabAndRefusedOnesNever)
{
    WebLinks links;
    const int before = OpenedCount();
    EXPECT_TRUE(links.Open("https://example.com/terms?lang=en"));
    EXPECT_EQ(OpenedCount(), before + 1);
    EXPECT_TRUE(LastOpenedIs("https://example.com/terms?lang=en _blank noopener"));
    for (const char* refused : {"javascript:alert(1)", "data:text/html,hi", "https://a b", "http://", "file:///etc/passwd",
                                "https://example.com/\nx"})
    {
        EXPECT_FALSE(links.Open(refused)) << refused;
    }
    EXPECT_EQ(OpenedCount(), before + 1);
}

TEST(WebLinks, ABrowserThatRefusesThePopUpIsReportedNotThrown)
{
    EM_ASM({
        Module.tesselSavedOpen = window.open;
        window.open = function() { throw new Error("blocked"); };
    });
    WebLinks links;
    EXPECT_FALSE(links.Open("https://example.com/privacy"));
    EM_ASM({ window.open = Module.tesselSavedOpen; });
}
} // namespace
} // namespace tessel::sdk
