#pragma once
// Shared by the fuzz targets: quiet logs and a scratch folder on a fast file system.
#include "engine/core/Log.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace tessel::fuzz
{
inline std::string_view Text(const std::uint8_t* data, std::size_t size)
{
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

// Log lines of every rejected input would cost more than the parsing.
inline void Quiet()
{
    static const bool bDone = [] {
        Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)bDone;
}

// A folder of this process, in memory where the machine has /dev/shm.
inline const std::filesystem::path& ScratchFolder()
{
    static const std::filesystem::path folder = [] {
        const std::filesystem::path shm = "/dev/shm";
        const std::filesystem::path root = std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
        std::string pattern = (root / "tessel-fuzz-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        if (made == nullptr)
        {
            std::abort();
        }
        return std::filesystem::path(made);
    }();
    return folder;
}

inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
} // namespace tessel::fuzz
