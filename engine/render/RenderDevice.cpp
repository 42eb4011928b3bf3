/*
 * Fills the uniform slots of a DrawCommand and gives devices a default way to make coverage
 * textures. The SetUniform overloads all go through Put, which needs only a pointer to the first
 * float and a count. The coverage calls expand their bytes to RGBA and pass them to the virtual
 * CreateTexture and UpdateTexture of the actual device.
 */
#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace tessel
{
namespace
{
void Put(DrawCommand& command, const char* name, const float* data, std::uint8_t floats)
{
    // Setting a name again replaces its value, so a command can be reused for the next draw.
    for (std::uint8_t i = 0; i < command.UniformCount; ++i)
    {
        // Equal pointers settle the common case of the same literal; strcmp catches equal text
        // stored at another address.
        if (command.Uniforms[i].Name == name || std::strcmp(command.Uniforms[i].Name, name) == 0)
        {
            command.Uniforms[i].Floats = floats;
            std::memcpy(command.Uniforms[i].Data, data, floats * sizeof(float));
            return;
        }
    }
    assert(command.UniformCount < MaxUniforms && "too many uniforms for one draw");
    // With asserts compiled out, an eleventh name is dropped instead of writing past the array.
    if (command.UniformCount >= MaxUniforms)
    {
        return;
    }
    UniformValue& slot = command.Uniforms[command.UniformCount++];
    slot.Name = name;
    slot.Floats = floats;
    std::memcpy(slot.Data, data, floats * sizeof(float));
}
} // namespace

void DrawCommand::SetUniform(const char* name, float value) { Put(*this, name, &value, 1); }
void DrawCommand::SetUniform(const char* name, const glm::vec2& value) { Put(*this, name, &value.x, 2); }
void DrawCommand::SetUniform(const char* name, const glm::vec3& value) { Put(*this, name, &value.x, 3); }
void DrawCommand::SetUniform(const char* name, const glm::vec4& value) { Put(*this, name, &value.x, 4); }
// glm keeps a mat4 as 16 contiguous floats, column after column, the order GL expects without
// transposing.
void DrawCommand::SetUniform(const char* name, const glm::mat4& value) { Put(*this, name, &value[0][0], 16); }
std::vector<std::uint8_t> CoverageAsRgba(int width, int height, const std::uint8_t* coverage)
{
    const auto pixels = static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0));
    std::vector<std::uint8_t> rgba(pixels * 4, 255);
    for (std::size_t i = 0; coverage && i < pixels; ++i)
    {
        // Pixel 2 with coverage 128 sets byte 11, giving (255, 255, 255, 128).
        rgba[i * 4 + 3] = coverage[i];
    }
    return rgba;
}

GpuHandle IRenderDevice::CreateCoverageTexture(int width, int height, const std::uint8_t* coverage, bool bSmooth)
{
    if (!coverage)
    {
        return CreateTexture(width, height, nullptr, bSmooth);
    }
    return CreateTexture(width, height, CoverageAsRgba(width, height, coverage).data(), bSmooth);
}

void IRenderDevice::UpdateCoverageTexture(GpuHandle texture, int width, int height, const std::uint8_t* coverage)
{
    if (!coverage)
    {
        UpdateTexture(texture, width, height, nullptr);
        return;
    }
    UpdateTexture(texture, width, height, CoverageAsRgba(width, height, coverage).data());
}
} // namespace tessel
