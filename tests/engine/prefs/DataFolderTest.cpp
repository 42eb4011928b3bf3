/*
 * Checks where the data folder lies and when it is created. DefaultFor gets the two environment
 * values as arguments, so its rules are tested without touching the real environment. The other
 * tests go through the folder kept by SetExplicit, which outlasts a test, so each clears it at the
 * end.
 */
#include "engine/prefs/DataFolder.h"

#include "engine/core/Log.h"
#include "tests/engine/prefs/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>

using namespace tessel;
using tessel::test::TempFolder;

TEST(DataFolder, DefaultLocationFollowsTheEnvironment)
{
    struct Case
    {
        const char* XdgDataHome;
        const char* Home;
        std::optional<std::filesystem::path> Expected;
    };
    // An absolute first value wins, even with no home. A null, empty or relative one falls back to
    // .local/share under the home, and with neither usable there is no result.
    const Case cases[] = {
        {"/xdg", "/home/u", std::filesystem::path("/xdg/tessel")},
        {"/xdg/", "/home/u", std::filesystem::path("/xdg/tessel")},
        {nullptr, "/home/u", std::filesystem::path("/home/u/.local/share/tessel")},
        {"", "/home/u", std::filesystem::path("/home/u/.local/share/tessel")},
        {"relative/dir", "/home/u", std::filesystem::path("/home/u/.local/share/tessel")},
        {"/xdg", nullptr, std::filesystem::path("/xdg/tessel")},
        {nullptr, nullptr, std::nullopt},
        {"", "", std::nullopt},
    };
    for (const Case& c : cases)
    {
        const std::optional<std::filesystem::path> found = DataFolder::DefaultFor(c.XdgDataHome, c.Home);
        // Building a std::string from a null pointer is undefined, so unset values are replaced by
        // a word.
        SCOPED_TRACE(std::string(c.XdgDataHome ? c.XdgDataHome : "(unset)") + " / " + (c.Home ? c.Home : "(unset)"));
        // Has to stop the test on a mismatch, since both optionals are dereferenced below.
        ASSERT_EQ(found.has_value(), c.Expected.has_value());
        if (found)
        {
            EXPECT_EQ(found->lexically_normal(), c.Expected->lexically_normal());
        }
    }
    EXPECT_FALSE(DataFolder::Default().empty());
}

TEST(DataFolder, ExplicitFolderIsCreatedOnFirstUse)
{
    TempFolder temp;
    const std::filesystem::path folder = temp.Path() / "a" / "b";
    DataFolder::SetExplicit(folder);
    // Setting the folder only records it; the first Get creates it together with its missing
    // parent.
    EXPECT_FALSE(std::filesystem::exists(folder));
    LogCapture capture;
    EXPECT_EQ(DataFolder::Get(), folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(capture.Records().size(), 0u);
    DataFolder::SetExplicit({});
}

TEST(DataFolder, FolderThatCannotBeCreatedIsReportedOnce)
{
    TempFolder temp;
    tessel::test::WriteFile(temp.Path() / "file", "x");
    // The parent is a regular file, so creating the folder fails whatever rights the user has.
    const std::filesystem::path folder = temp.Path() / "file" / "data";
    DataFolder::SetExplicit(folder);
    LogCapture capture;
    EXPECT_EQ(DataFolder::Get(), folder);
    // The path is returned despite the failure, and this second call logs nothing new.
    EXPECT_EQ(DataFolder::Get(), folder);
    EXPECT_EQ(capture.CountLevel(LogLevel::Error), 1);
    // A direct Create reports its failure each time, which brings the total to two.
    EXPECT_FALSE(DataFolder::Create(folder));
    EXPECT_EQ(capture.CountLevel(LogLevel::Error), 2);
    DataFolder::SetExplicit({});
}
