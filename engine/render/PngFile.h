#pragma once
// PNG files of RGBA8 images (rows from the top), for screenshots.
#include <cstdint>
#include <string>
#include <vector>

namespace tessel
{
class PngFile
{
public:
    // Writes `rgba` (width × height pixels); false with an error line in the log on failure.
    static bool Write(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height);
    // Reads an RGBA8 image; false (and `rgba` empty) when the file is missing or not an image.
    static bool Read(const std::string& path, std::vector<std::uint8_t>& rgba, int& width, int& height);
};
} // namespace tessel
