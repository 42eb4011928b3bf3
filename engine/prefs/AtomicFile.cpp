/*
 * Replace takes three steps in a fixed order: make the parent folder, write and close the
 * temporary file, rename it over the target. A step that fails fills `error` and returns false
 * before the next begins.
 */
#include "engine/prefs/AtomicFile.h"

#include <fmt/format.h>

#include <fstream>
#include <system_error>

namespace tessel
{
bool AtomicFile::Replace(const std::filesystem::path& file, std::string_view bytes, std::string& error)
{
    std::error_code code;
    const std::filesystem::path folder = file.parent_path();
    // A bare file name has an empty parent path, so there is no folder to create.
    if (!folder.empty())
    {
        std::filesystem::create_directories(folder, code);
        if (code)
        {
            error = fmt::format("The folder {} cannot be created: {}", folder.string(), code.message());
            return false;
        }
    }
    std::filesystem::path temporary = file;
    // Appends without a separator: "a/b.db" becomes "a/b.db.part", in the same folder.
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (out)
        {
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            // Flushing now makes a late write failure visible to the check below; the destructor
            // would not report it.
            out.flush();
        }
        if (!out)
        {
            error = fmt::format("The file {} cannot be written.", file.string());
            std::filesystem::remove(temporary, code);
            return false;
        }
    }
    std::filesystem::rename(temporary, file, code);
    if (code)
    {
        error = fmt::format("The file {} cannot be replaced: {}", file.string(), code.message());
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}
} // namespace tessel
