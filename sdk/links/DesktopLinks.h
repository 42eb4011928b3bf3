#pragma once
// Links on a desktop: each allowed link starts the opener program (xdg-open) with the link
// as its one argument, found on PATH and started directly (posix_spawnp), never through a
// shell. The child gets /dev/null as input and none of the game's other open files. A
// thread per child waits for it, so no zombie is left however long it runs; its outcome
// is logged on the main thread, at the next Open, Poll or WaitForAll: a program that
// cannot be started, or that ends with a non-zero code or a signal, gives an error line.
#include "sdk/links/ILinks.h"

#include <memory>
#include <string>

namespace tessel::sdk
{
class DesktopLinks final : public ILinks
{
public:
    // `program`: the opener, looked up on PATH.
    explicit DesktopLinks(std::string program = "xdg-open");
    ~DesktopLinks() override;
    DesktopLinks(const DesktopLinks&) = delete;
    DesktopLinks& operator=(const DesktopLinks&) = delete;

    bool Open(std::string_view link) override;

    // Logs the outcome of children that ended since the last call; never blocks.
    void Poll();
    // Blocks until every child started here has ended, then logs as Poll does. For tests
    // and an orderly shutdown; the game itself never waits for a browser.
    void WaitForAll();
    // Children started and not yet seen ending by their waiting thread.
    int RunningCount() const;

private:
    struct ChildState;
    // Runs on the waiting thread: reaps `pid` and hands its outcome to the main thread.
    static void WaitForChild(const std::shared_ptr<ChildState>& children, int pid, std::string link);

    std::string Program;
    std::shared_ptr<ChildState> Children;
};
} // namespace tessel::sdk
