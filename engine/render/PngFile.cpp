/*
 * Moves RGBA8 images between memory and PNG files through stb, with rows packed at width * 4
 * bytes.
 */
#include "engine/render/PngFile.h"

#include "engine/core/Log.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

namespace tessel
{
bool PngFile::Write(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height)
{
    // The casts come before the multiplication so that it is not done in int. A 2 × 2 image needs
    // 16 bytes; a longer buffer is accepted.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
    {
        Log::Error("png: no image to write to " + path);
        return false;
    }
    if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0)
    {
        Log::Error("png: cannot write " + path);
        return false;
    }
    return true;
}

bool PngFile::Read(const std::string& path, std::vector<std::uint8_t>& rgba, int& width, int& height)
{
    rgba.clear();
    int channels = 0;
    // The final 4 asks for four channels whatever the file holds, so an RGB image comes back with
    // alpha 255.
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!pixels)
    {
        return false;
    }
    rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    std::memcpy(rgba.data(), pixels, rgba.size());
    // stb allocated the pixels, so they are freed by stb once copied.
    stbi_image_free(pixels);
    return true;
}
} // namespace tessel
