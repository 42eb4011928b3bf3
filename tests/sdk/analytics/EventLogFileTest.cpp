// The on-device event file: buffered lines, the moments they are written, the roll-over,
// failures that never stop the game, and whole lines only, even from a killed process.
#include "sdk/analytics/EventLogFile.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/engine/prefs/TempFolder.h"
#include "tests/sdk/analytics/EventFileLines.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace tessel;
using namespace tessel::sdk;
using tessel::test::ReadFile;
using tessel::test::FileLines;
using tessel::test::TempFolder;
using tessel::test::WriteFile;

namespace
{
constexpr float Frame = 1.0f / 60.0f;

// Gives the smallest record the tests need, so Line(3) is {"n":3}. It has no newline of its own:
// the file adds one after each line, as the exact text compared after the first flush shows.
std::string Line(int n) { return "{\"n\":" + std::to_string(n) + "}"; }
} // namespace

TEST(EventLogFile, KeepsLinesUntilFlushedAndDropsThemWithNowhereToWrite)
{
    TempFolder folder;
    EventLogFile file("events.jsonl");
    file.Append(Line(0)); // not open yet
    EXPECT_EQ(file.DroppedLines(), 1u);
    file.Open(folder.Path());
    file.Append(Line(1));
    file.Append(Line(2));
    // Append only fills the buffer. The file does not exist until the first Flush.
    EXPECT_FALSE(std::filesystem::exists(file.GetPath()));
    EXPECT_TRUE(file.Flush());
    EXPECT_EQ(ReadFile(file.GetPath()), "{\"n\":1}\n{\"n\":2}\n");
    file.Append(Line(3));
    file.Close(); // writes what is left
    file.Append(Line(4));
    EXPECT_EQ(FileLines(folder.Path() / "events.jsonl"), (std::vector<std::string>{Line(1), Line(2), Line(3)}));
    EXPECT_EQ(file.DroppedLines(), 2u);
}

TEST(EventLogFile, TheFrameLoopWritesAfterTenSecondsAtPausesAndAtTheEnd)
{
    TempFolder folder;
    EventLogFile file("events.jsonl");
    file.Open(folder.Path());
    // Reads the file again at each call, so it counts what has reached the disk and not what is
    // buffered. It has to give zero while the file does not exist yet.
    const auto written = [&] { return FileLines(file.GetPath()).size(); };
    {
        // The engine gets a scope of its own so that it ends while the file is still open. The
        // last line must then be written by the end of the run and not by Close or the destructor
        // of the file.
        Engine engine;
        engine.Step(Frame);
        file.Append(Line(1)); // the oldest line sets the time
        engine.RunUntilRealTime(5.0, Frame);
        file.Append(Line(2));
        engine.RunUntilRealTime(10.0, Frame);
        EXPECT_EQ(written(), 0u);
        engine.RunFrames(2, Frame);
        EXPECT_EQ(written(), 2u) << "ten seconds after the first of them";

        // The buffer was emptied, so the wait starts anew with this line. Three frames are only
        // 0.05 s, which leaves the pause as the one reason for it to be written.
        file.Append(Line(3));
        engine.RunFrames(3, Frame);
        EXPECT_EQ(written(), 2u);
        engine.SetApplicationPaused(true);
        EXPECT_EQ(written(), 3u) << "at a pause";
        engine.SetApplicationPaused(false);
        file.Append(Line(4));
    }
    EXPECT_EQ(written(), 4u) << "when the engine's run ends";
}

TEST(EventLogFile, RollsOverBeforeFourMegabytesKeepingOneOlderFile)
{
    TempFolder folder;
    EventLogFile file("events.jsonl");
    file.Open(folder.Path());
    const std::string padding(1000, 'x');
    int n = 0;
    // Counts 1024 bytes for each record, while a record with its newline takes 1017 to 1020 bytes.
    // A fill therefore writes slightly less than it is asked for, and the margins of 100 and 200
    // KB below are wide enough to absorb that.
    const auto fill = [&](std::uint64_t bytes) {
        for (std::uint64_t done = 0; done < bytes; done += 1024)
        {
            file.Append("{\"n\":" + std::to_string(n++) + ",\"pad\":\"" + padding + "\"}");
            // Flushing every 50 records keeps about 50 KB in memory, far from the limit at which
            // old lines are given up. A gap in the numbers would then point to the roll-over.
            if (n % 50 == 0)
            {
                ASSERT_TRUE(file.Flush());
            }
        }
        ASSERT_TRUE(file.Flush());
    };
    fill(EventLogFile::RollOverBytes - 100 * 1024);
    EXPECT_FALSE(std::filesystem::exists(file.GetRolledPath()));
    fill(200 * 1024);
    ASSERT_TRUE(std::filesystem::exists(file.GetRolledPath()));
    EXPECT_EQ(file.GetRolledPath().filename(), "events.1.jsonl");
    EXPECT_LE(std::filesystem::file_size(file.GetRolledPath()), EventLogFile::RollOverBytes);
    EXPECT_LT(std::filesystem::file_size(file.GetPath()), 200u * 1024u);
    // Record 0 still leads the kept file, so the roll-over moved the whole file aside and did not
    // trim its start.
    const std::string firstRolled = FileLines(file.GetRolledPath()).front();
    EXPECT_EQ(nlohmann::json::parse(firstRolled)["n"], 0);

    fill(EventLogFile::RollOverBytes); // a second roll-over replaces the kept file
    const std::vector<std::string> rolled = FileLines(file.GetRolledPath());
    EXPECT_NE(nlohmann::json::parse(rolled.front())["n"], 0);
    // Nothing lost between the two files: the kept one ends where the current one starts.
    const int lastKept = nlohmann::json::parse(rolled.back())["n"];
    EXPECT_EQ(nlohmann::json::parse(FileLines(file.GetPath()).front())["n"], lastKept + 1);
    EXPECT_EQ(nlohmann::json::parse(FileLines(file.GetPath()).back())["n"], n - 1);
}

TEST(EventLogFile, AFileThatCannotBeWrittenIsReportedOnceAndItsLinesWaitInMemory)
{
    TempFolder folder;
    // An ordinary file in the folder's place makes every write fail. Taking away permissions would
    // not do, since they do not stop a root user.
    const std::filesystem::path blocked = folder.Path() / "blocked";
    WriteFile(blocked, "a file where the folder should be");
    EventLogFile file("events.jsonl");
    file.Open(blocked);
    LogCapture capture;
    for (int i = 0; i < 3; ++i)
    {
        file.Append(Line(i));
        EXPECT_FALSE(file.Flush());
    }
    EXPECT_EQ(capture.CountLevel(LogLevel::Error), 1);
    EXPECT_GT(file.BufferedBytes(), 0u);

    // Once a real folder stands there, the same object recovers without a second Open, and the
    // lines from all three failed flushes come out in their order.
    std::filesystem::remove(blocked);
    std::filesystem::create_directory(blocked);
    EXPECT_TRUE(file.Flush());
    EXPECT_EQ(FileLines(blocked / "events.jsonl"), (std::vector<std::string>{Line(0), Line(1), Line(2)}));

}

TEST(EventLogFile, PastItsLimitTheBufferGivesUpItsOldestWholeLines)
{
    TempFolder folder;
    const std::filesystem::path blocked = folder.Path() / "blocked";
    WriteFile(blocked, "a file where the folder should be");
    EventLogFile file("events.jsonl");
    file.Open(blocked);
    LogCapture capture;
    // Each record is a little over 100 KB. Records 5 to 14 take 1,024,165 bytes with their
    // newlines, and an eleventh would not fit, so of fifteen the first five are given up.
    const std::string big(100 * 1024, 'y');
    for (int i = 0; i < 15; ++i)
    {
        file.Append("{\"n\":" + std::to_string(i) + ",\"pad\":\"" + big + "\"}");
        EXPECT_FALSE(file.Flush());
    }
    EXPECT_LE(file.BufferedBytes(), EventLogFile::MaxBufferedBytes);
    EXPECT_EQ(file.DroppedLines(), 5u);
    std::filesystem::remove(blocked);
    std::filesystem::create_directory(blocked);
    ASSERT_TRUE(file.Flush());
    const std::vector<std::string> kept = FileLines(blocked / "events.jsonl");
    ASSERT_EQ(kept.size(), 10u);
    EXPECT_EQ(nlohmann::json::parse(kept.front())["n"], 5);
    EXPECT_EQ(nlohmann::json::parse(kept.back())["n"], 14);
}

TEST(EventLogFile, APartLineLeftAtTheEndIsCutBeforeNewLinesFollow)
{
    struct Case
    {
        const char* Before;
        const char* After;
    };
    const Case cases[] = {
        {"{\"n\":1}\n{\"n\":2", "{\"n\":1}\n{\"n\":9}\n"},
        {"{\"n\":", "{\"n\":9}\n"},
        {"{\"n\":1}\n", "{\"n\":1}\n{\"n\":9}\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Before);
        TempFolder folder;
        WriteFile(folder.Path() / "events.jsonl", c.Before);
        EventLogFile file("events.jsonl");
        file.Open(folder.Path());
        file.Append(Line(9));
        ASSERT_TRUE(file.Flush());
        EXPECT_EQ(ReadFile(file.GetPath()), c.After);
    }
}

TEST(EventLogFile, AProcessKilledWhileWritingLeavesOnlyWholeLines)
{
    TempFolder folder;
    // Carries a single byte from the child to the parent, so that the kill comes after a known
    // number of lines and not after a guessed delay.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // Flushes of many pages each, as fast as it can, until killed: at most 9,000 lines,
        // under the size at which the file would roll over, then it waits for the kill.
        close(ready[0]);
        EventLogFile file("events.jsonl");
        file.Open(folder.Path());
        const std::string padding(300, 'z');
        for (int n = 0; n < 9000; ++n)
        {
            // At most 320 bytes with the newline, so a flush of 200 lines is about 64,000 bytes
            // and all 9,000 lines stay below 2.9 MB.
            file.Append("{\"n\":" + std::to_string(n) + ",\"pad\":\"" + padding + "\"}");
            if (n % 200 == 199)
            {
                file.Flush();
                if (n == 1999)
                {
                    const char byte = 1;
                    (void)!write(ready[1], &byte, 1);
                }
            }
        }
        // The child must never return from here, or it would go on running the test program as a
        // second copy. The loop is needed because pause returns after a handled signal.
        for (;;)
        {
            pause();
        }
    }
    // The parent gives up its own write end. If the child died early, the read below would then
    // see the end of the pipe and fail, where otherwise it would wait forever.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1); // ten flushes done: the child is busy writing
    close(ready[0]);
    // SIGKILL cannot be caught, so no destructor or last flush runs in the child.
    kill(child, SIGKILL);
    int status = 0;
    // Waiting also makes sure that the child no longer writes when the file is opened again below.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    EventLogFile file("events.jsonl");
    file.Open(folder.Path());
    file.Append("{\"n\":-1}");
    ASSERT_TRUE(file.Flush());
    const std::vector<std::string> lines = FileLines(file.GetPath());
    // The child had flushed 2,000 lines before it sent its byte, and the line appended here makes
    // at least 2,001.
    ASSERT_GT(lines.size(), 2000u);
    int expected = 0;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
    {
        // The last argument turns exceptions off, so a broken line gives a discarded value and can
        // be reported with its number and text.
        const nlohmann::json line = nlohmann::json::parse(lines[i], nullptr, false);
        ASSERT_FALSE(line.is_discarded()) << "line " << i << ": " << lines[i].substr(0, 60);
        EXPECT_EQ(line["n"], expected++);
    }
    EXPECT_EQ(lines.back(), "{\"n\":-1}");
}
