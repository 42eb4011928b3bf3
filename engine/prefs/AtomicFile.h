#pragma once
// Replacing a file as a whole: the bytes go to a temporary file beside it, which is then
// renamed over it, so a crash, a kill or a full disk leaves the old file or the new one,
// never a mix. Safe on any thread (it logs nothing; failures come back as text).
#include <filesystem>
#include <string>
#include <string_view>

namespace tessel
{
class AtomicFile
{
public:
    // Creates the file's folder when needed. False, with `error` saying why, on failure
    // (the old file, if any, is left as it was).
    static bool Replace(const std::filesystem::path& file, std::string_view bytes, std::string& error);
};
} // namespace tessel
