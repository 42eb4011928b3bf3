/*
 * Checks which links may be opened and how the desktop service hands them to an external opener
 * process. The rule is tested first by itself, then through a recording service, then with real
 * child processes. For those, FakeOpener stands in for xdg-open on PATH and writes down its
 * arguments; WaitForAll must run before they are read, because the children work on their own.
 */
#include "sdk/links/DesktopLinks.h"
#include "sdk/links/Links.h"
#include "sdk/links/RecordingLinks.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace tessel;
using namespace tessel::sdk;

namespace
{
constexpr std::string_view RefusedPrefix = "Link refused (only http, https and market links are opened): ";

// A folder with a fake opener put first on PATH for the test's lifetime. The fake writes
// its argument count and arguments, one per line, to "args" and ends with the code in
// the file "exit-code" (0 when absent).
class FakeOpener
{
public:
    FakeOpener()
    {
        // mkdtemp replaces the X characters in place, so it needs a writable string and not a
        // literal.
        std::string pattern = (std::filesystem::path(testing::TempDir()) / "tessel-links-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr);
        Folder = made != nullptr ? made : "";
        const std::filesystem::path script = Folder / "xdg-open";
        {
            // The inner scope closes the stream before the script is run: until then its text may
            // sit in the buffer, and Linux refuses to execute a file that is open for writing.
            std::ofstream out(script);
            out << "#!/bin/sh\n"
                   "dir=$(dirname \"$0\")\n"
                   // One write per child: two children appending line by line could interleave.
                   "rec=\"$#\"; for a in \"$@\"; do rec=\"$rec\n$a\"; done\n"
                   "printf '%s\\n' \"$rec\" >> \"$dir/args\"\n"
                   "code=0\n"
                   "[ -f \"$dir/exit-code\" ] && code=$(cat \"$dir/exit-code\")\n"
                   "exit \"$code\"\n";
        }
        // Without the execute bit the PATH search would not accept the script.
        chmod(script.c_str(), 0755);
        const char* path = std::getenv("PATH");
        OldPath = path != nullptr ? path : "";
        // The folder comes first so that the fake wins over an installed xdg-open; the old entries
        // stay because the script itself needs dirname and cat.
        setenv("PATH", (Folder.string() + ":" + OldPath).c_str(), 1);
    }
    ~FakeOpener()
    {
        setenv("PATH", OldPath.c_str(), 1);
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(Folder, ignored);
    }
    // A copy would remove the folder and restore PATH while the other object still needs them.
    FakeOpener(const FakeOpener&) = delete;
    FakeOpener& operator=(const FakeOpener&) = delete;

    // The temporary stream closes at the end of the statement, so the code is on disk before an
    // opener starts.
    void SetExitCode(int code) { std::ofstream(Folder / "exit-code") << code << "\n"; }
    // Returns an empty string when no opener has run, since the file does not exist then.
    std::string Arguments() const
    {
        std::ifstream in(Folder / "args");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::filesystem::path& Path() const { return Folder; }

private:
    std::filesystem::path Folder;
    std::string OldPath;
};

// With WNOHANG, waitpid returns 0 for a child that still runs and its id for one that ended but
// was not reaped. Only -1 with ECHILD means that the process has no children at all.
bool NoChildLeft()
{
    int status = 0;
    return waitpid(-1, &status, WNOHANG) == -1 && errno == ECHILD;
}
} // namespace

TEST(Links, OnlyHttpHttpsAndMarketLinksAreAllowed)
{
    // The scheme is matched whole and without regard to case, so HTTPS passes and httpsx does not.
    // Something must follow the slashes, and a space or line break anywhere refuses the link.
    const std::pair<std::string_view, bool> cases[] = {
        {"https://tessel.example.org/terms", true},
        {"http://tessel.example.org/", true},
        {"HTTPS://Tessel.Example.org/Privacy", true},
        {"market://details?id=org.example.tessel", true},
        {"https://example.org/?q=$(id)&x=`id`;y|z", true}, // never reaches a shell
        {"", false},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org/", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
        {"mailto:someone@example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\nsecond line", false},
        {" https://example.org/", false},
        {"httpsx://example.org/", false},
    };
    for (const auto& [link, bAllowed] : cases)
    {
        EXPECT_EQ(Links::IsAllowed(link), bAllowed) << link;
    }
}

TEST(Links, RecordingServicePassesOnAllowedLinksAndRefusesOthersWithAWarning)
{
    LogCapture log;
    {
        ScopedRecordingLinks links;
        EXPECT_EQ(&Links::Get(), &links.Service);
        EXPECT_TRUE(Links::Get().Open("https://tessel.example.org/privacy"));
        EXPECT_FALSE(Links::Get().Open("file:///etc/passwd"));
        EXPECT_FALSE(Links::Get().Open("https://x.org/\x1b[2J"));
        EXPECT_EQ(links.Service.Opened, std::vector<std::string>{"https://tessel.example.org/privacy"});
        EXPECT_EQ(links.Service.Refused.size(), 2u);
    }
    // With the recording service out of scope, Get answers with the desktop service again.
    EXPECT_NE(dynamic_cast<DesktopLinks*>(&Links::Get()), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, std::string(RefusedPrefix) + "file:///etc/passwd"), 1);
    // The escape character does not reach the log as it is.
    EXPECT_EQ(log.Count(LogLevel::Warning, std::string(RefusedPrefix) + "https://x.org/?[2J"), 1);
}

TEST(DesktopLinks, StartsTheOpenerWithTheLinkAsItsOneArgumentAndReapsIt)
{
    // Declared before the links service, so it is destroyed after it and the fake stays on PATH
    // for the service's whole life.
    FakeOpener opener;
    LogCapture log;
    DesktopLinks links;
    // A shell would run the commands in this link and create a file named pwned. ${IFS} stands for
    // a blank there, because a link with a real space would be refused before anything starts.
    const std::string link = "https://example.org/?q=$(touch${IFS}pwned)&x=`id`;echo|cat>pwned";
    EXPECT_TRUE(links.Open(link));
    EXPECT_TRUE(links.Open("market://details?id=org.example.tessel"));
    links.WaitForAll();
    EXPECT_EQ(links.RunningCount(), 0);
    EXPECT_TRUE(NoChildLeft());
    // Both children append; they may end in either order.
    const std::string arguments = opener.Arguments();
    EXPECT_NE(arguments.find("1\n" + link + "\n"), std::string::npos) << arguments;
    EXPECT_NE(arguments.find("1\nmarket://details?id=org.example.tessel\n"), std::string::npos) << arguments;
    // Both records were found, so an equal total length proves that nothing else was written.
    EXPECT_EQ(arguments.size(), ("1\n" + link + "\n1\nmarket://details?id=org.example.tessel\n").size());
    EXPECT_FALSE(std::filesystem::exists(opener.Path() / "pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST(DesktopLinks, RefusedLinksStartNothing)
{
    FakeOpener opener;
    LogCapture log;
    DesktopLinks links;
    EXPECT_FALSE(links.Open("file:///etc/passwd"));
    EXPECT_EQ(links.RunningCount(), 0);
    links.WaitForAll();
    // Had the fake run even once, its argument count would be in the file.
    EXPECT_EQ(opener.Arguments(), "");
    EXPECT_EQ(log.Count(LogLevel::Warning, std::string(RefusedPrefix) + "file:///etc/passwd"), 1);
}

// The exit code is known only once the child has been reaped, so Open still returns true and the
// error is logged by the later wait.
TEST(DesktopLinks, NonZeroExitIsLoggedOnceObserved)
{
    FakeOpener opener;
    opener.SetExitCode(4);
    LogCapture log;
    DesktopLinks links;
    EXPECT_TRUE(links.Open("https://tessel.example.org/terms"));
    links.WaitForAll();
    EXPECT_TRUE(NoChildLeft());
    EXPECT_EQ(log.Count(LogLevel::Error, "xdg-open could not open https://tessel.example.org/terms (exit code 4)."), 1);
    links.Poll(); // reported once
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
}

// An opener that cannot be started is noticed inside Open itself, which returns false and leaves
// no running child.
TEST(DesktopLinks, MissingOpenerIsLogged)
{
    LogCapture log;
    DesktopLinks links("tessel-no-such-opener");
    EXPECT_FALSE(links.Open("https://tessel.example.org/terms"));
    EXPECT_EQ(links.RunningCount(), 0);
    EXPECT_EQ(log.Count(LogLevel::Error,
                        "Cannot start tessel-no-such-opener to open https://tessel.example.org/terms: No such file or "
                        "directory."),
              1);
}
