#include "engine/prefs/StoreFile.h"

#include "engine/core/WallClock.h"

#include <fmt/format.h>

#include <fstream>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace tessel
{
namespace
{
std::string StampedName(const std::filesystem::path& file, int attempt)
{
    const DateTime now = WallClock::Now();
    std::string name = fmt::format("{}.corrupt-{:04}{:02}{:02}-{:02}{:02}{:02}", file.string(), now.Year, now.Month,
                                   now.Day, now.Hour, now.Minute, now.Second);
    if (attempt > 1)
    {
        name += fmt::format("-{}", attempt);
    }
    return name;
}

bool Exists(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}
} // namespace

std::string StoreFile::DescribeType(std::filesystem::file_type type)
{
    switch (type)
    {
    case std::filesystem::file_type::directory: return "a folder";
    case std::filesystem::file_type::fifo: return "a FIFO";
    case std::filesystem::file_type::socket: return "a socket";
    case std::filesystem::file_type::block: return "a block device";
    case std::filesystem::file_type::character: return "a character device";
    default: return "a special file";
    }
}

// Moves the file and its -wal/-shm companions to one stamped name; the companions keep
// their suffixes so the moved set still opens as a database. All or nothing: a stale
// -wal left behind would be replayed into the new store.
std::optional<std::filesystem::path> StoreFile::MoveAside(const std::filesystem::path& file, std::string& failure)
{
    static constexpr const char* Suffixes[] = {"", "-wal", "-shm"};
    std::string target;
    for (int attempt = 1;; ++attempt)
    {
        target = StampedName(file, attempt);
        bool bTaken = false;
        for (const char* suffix : Suffixes)
        {
            bTaken = bTaken || Exists(target + suffix);
        }
        if (!bTaken)
        {
            break;
        }
    }
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> moved;
    for (const char* suffix : Suffixes)
    {
        const std::filesystem::path from = file.string() + suffix;
        const std::filesystem::path to = target + suffix;
        if (!Exists(from))
        {
            continue;
        }
        std::error_code error;
        std::filesystem::rename(from, to, error);
        if (error)
        {
            failure = fmt::format("{} cannot be renamed: {}", from.string(), error.message());
            for (auto it = moved.rbegin(); it != moved.rend(); ++it)
            {
                std::error_code ignored;
                std::filesystem::rename(it->second, it->first, ignored);
            }
            return std::nullopt;
        }
        moved.emplace_back(from, to);
    }
    return std::filesystem::path(target);
}

// A file that is not empty and lacks the SQLite header. SQLite would answer NOTADB too,
// but only after opening, and perhaps emptying, the -wal and -shm files next to it.
bool StoreFile::HasForeignHeader(const std::filesystem::path& file)
{
    static constexpr std::string_view Magic("SQLite format 3\0", 16);
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        return false; // absent or not readable: SQLite creates it or names the problem
    }
    char header[16] = {};
    in.read(header, sizeof header);
    const std::streamsize length = in.gcount();
    return length > 0 && std::string_view(header, static_cast<std::size_t>(length)) != Magic;
}
} // namespace tessel
