#pragma once
// The preference store's file as a file: what kind it is, whether it starts like a
// database, and moving a damaged one aside with its companions.
#include <filesystem>
#include <optional>
#include <string>

namespace tessel
{
class StoreFile
{
public:
    // "a FIFO", "a folder", ... for a file that is not a regular one.
    static std::string DescribeType(std::filesystem::file_type type);
    // Moves `file` and its -wal and -shm companions to `file`.corrupt-STAMP (a free name,
    // never one taken); all or nothing. The new name, or none with `failure` said.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& failure);
    // True for a file that is not empty and does not start with the SQLite header.
    static bool HasForeignHeader(const std::filesystem::path& file);
};
} // namespace tessel
