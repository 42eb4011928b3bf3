/*
 * Checks which source answers when a text is loaded by name: a registered text beats files, an
 * earlier folder beats a later one, and within one folder .json beats .bytes. The folder list and
 * the registered texts are static state of Resources, so the fixture adds two temporary folders
 * before each test and takes them out again afterwards.
 */
#include "engine/resources/Resources.h"

#include "tests/engine/prefs/TempFolder.h"

#include <gtest/gtest.h>

using namespace tessel;
using tessel::test::TempFolder;
using tessel::test::WriteFile;

namespace
{
struct ResourcesTest : testing::Test
{
    TempFolder First;
    TempFolder Second;
    ResourcesTest()
    {
        Resources::AddFolder(First.Path());
        Resources::AddFolder(Second.Path());
    }
    ~ResourcesTest() override
    {
        // This body runs before the TempFolder members are destroyed, so both paths are
        // unregistered while the folder objects still exist.
        Resources::RemoveFolder(First.Path());
        Resources::RemoveFolder(Second.Path());
        Resources::RemoveText("ResourcesTest_Built");
    }
};
} // namespace

TEST_F(ResourcesTest, BuiltInTextsComeFirstThenFoldersInOrderThenExtensionsInOrder)
{
    WriteFile(First.Path() / "ResourcesTest_Built.txt", "from a folder");
    Resources::AddText("ResourcesTest_Built", "built in");
    EXPECT_EQ(Resources::Load("ResourcesTest_Built"), "built in");
    Resources::RemoveText("ResourcesTest_Built");
    EXPECT_EQ(Resources::Load("ResourcesTest_Built"), "from a folder");

    WriteFile(Second.Path() / "Both.txt", "second");
    WriteFile(First.Path() / "Both.json", "first");
    EXPECT_EQ(Resources::Load("Both"), "first");

    WriteFile(First.Path() / "Kinds.bytes", "bytes");
    WriteFile(First.Path() / "Kinds.json", "json");
    EXPECT_EQ(Resources::Load("Kinds"), "json");

    std::filesystem::create_directories(Second.Path() / "sub");
    // The explicit length 3 keeps the byte after the NUL; a plain literal would end at "a".
    WriteFile(Second.Path() / "sub" / "Deep.txt", std::string("a\0b", 3));
    EXPECT_EQ(Resources::Load("sub/Deep"), std::string("a\0b", 3));
    EXPECT_TRUE(Resources::Exists("sub/Deep"));
}

TEST_F(ResourcesTest, MissingAndUnsafeNamesFindNothing)
{
    WriteFile(First.Path() / "Secret.txt", "x");
    std::filesystem::create_directories(Second.Path() / "sub");
    const std::string outside = "../" + First.Path().filename().string() + "/Secret";
    for (const std::string& name : {std::string("Absent"), std::string(""), outside, std::string("sub/../Secret"),
                                    std::string("/etc/hostname"), std::string("sub/"), std::string("./Secret"),
                                    std::string("Secret.txt")})
    {
        EXPECT_FALSE(Resources::Load(name).has_value()) << name;
        EXPECT_FALSE(Resources::Exists(name)) << name;
    }
    // The same file loads under its plain name, so the refused spellings above fail for their
    // form.
    EXPECT_TRUE(Resources::Load("Secret").has_value());
}

TEST_F(ResourcesTest, AFolderIsSearchedOnceAndNoLongerAfterRemoval)
{
    WriteFile(Second.Path() / "Gone.txt", "here");
    Resources::AddFolder(Second.Path()); // already there: keeps its place
    EXPECT_EQ(Resources::Load("Gone"), "here");
    // One removal must be enough although the folder was added twice.
    Resources::RemoveFolder(Second.Path());
    EXPECT_FALSE(Resources::Load("Gone").has_value());
}
