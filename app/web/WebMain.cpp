// The browser build's entry point: reads the page's address (app/PageQuery.h) and the canvas
// size the page chose, opens the preference store in the page's persistent storage (the
// folder /tessel, which web/shell.js mounts on IndexedDB and loads before this runs) and
// starts the frame loop. main returns at once; the browser calls the frames from then on.
#include "app/AppOptions.h"
#include "app/AppRunner.h"
#include "app/DeviceEventFiles.h"
#include "app/PageQuery.h"
#include "engine/core/Log.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/Prefs.h"

#include <emscripten.h>

#include <string>

namespace
{
constexpr const char* PageDataFolder = "/tessel";

std::string PageAddressQuery()
{
    // The text belongs to emscripten until its next call of this kind.
    const char* text = emscripten_run_script_string("window.location.search || ''");
    return text ? text : "";
}

int PageNumber(const char* name, int fallback)
{
    const int value = EM_ASM_INT({
        const value = Module[UTF8ToString($0)];
        return typeof value == "number" && value > 0 ? Math.round(value) : 0;
    }, name);
    return value > 0 ? value : fallback;
}
} // namespace

int main()
{
    const tessel::PageQuery page = tessel::PageQuery::Parse(PageAddressQuery());
    for (const std::string& warning : page.Warnings)
    {
        tessel::Log::Warning(warning);
    }
    tessel::AppOptions options;
    options.bAutoplay = page.bAutoplay;
    options.Seed = page.Seed;
    options.Skill = page.Skill;
    options.Frames = page.Frames;
    options.Seconds = page.Seconds;
    options.bFixedStep = page.bFixedStep;
    options.BrowserWidth = PageNumber("tesselCanvasWidth", options.BrowserWidth);
    options.BrowserHeight = PageNumber("tesselCanvasHeight", options.BrowserHeight);

    tessel::DataFolder::SetExplicit(PageDataFolder);
    tessel::Prefs::Open(tessel::DataFolder::Get());
    // Lives as long as the page: the run outlasts main.
    new tessel::DeviceEventFiles(tessel::DataFolder::Get());
    return tessel::AppRunner(options).RunInBrowser();
}
