/*
 * Gives tests a folder of their own and whole-file access to bytes in binary mode, so that
 * comparisons are exact.
 */
#pragma once
// A fresh folder under the test temp folder, removed with everything in it afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace tessel::test
{
class TempFolder
{
public:
    TempFolder()
    {
        // mkdtemp overwrites the six X characters in place, so it needs this writable string.
        std::string pattern = (std::filesystem::path(testing::TempDir()) / "tessel-prefs-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr) << "cannot create a folder from " << pattern;
        Root = made != nullptr ? std::filesystem::path(made) : std::filesystem::path();
    }
    ~TempFolder()
    {
        std::error_code ignored;
        // An empty Root means creation failed and there is nothing to delete. The error_code
        // overload keeps the destructor from throwing.
        if (!Root.empty())
        {
            std::filesystem::remove_all(Root, ignored);
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return Root; }

private:
    std::filesystem::path Root;
};

inline void WriteFile(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A file that cannot be opened reads as an empty string, so a missing file shows up as a mismatch
// against non-empty contents.
inline std::string ReadFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace tessel::test
