/*
 * Fills the fixed uniform array of a DrawCommand: each SetUniform overload hands its value to Put
 * as a run of floats.
 */
#include "engine/render/RenderDevice.h"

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
        // The pointer test is a quick match for the same literal; strcmp catches equal text stored
        // at another address.
        if (command.Uniforms[i].Name == name || std::strcmp(command.Uniforms[i].Name, name) == 0)
        {
            command.Uniforms[i].Floats = floats;
            std::memcpy(command.Uniforms[i].Data, data, floats * sizeof(float));
            return;
        }
    }
    assert(command.UniformCount < MaxUniforms && "too many uniforms for one draw");
    // Without asserts, an eleventh name is dropped here instead of being written past the array.
    if (command.UniformCount >= MaxUniforms)
    {
        return;
    }
    UniformValue& slot = command.Uniforms[command.UniformCount++];
    // Only the pointer is kept, so the text must outlive the command.
    slot.Name = name;
    slot.Floats = floats;
    std::memcpy(slot.Data, data, floats * sizeof(float));
}
} // namespace

void DrawCommand::SetUniform(const char* name, float value) { Put(*this, name, &value, 1); }
void DrawCommand::SetUniform(const char* name, const glm::vec2& value) { Put(*this, name, &value.x, 2); }
void DrawCommand::SetUniform(const char* name, const glm::vec3& value) { Put(*this, name, &value.x, 3); }
void DrawCommand::SetUniform(const char* name, const glm::vec4& value) { Put(*this, name, &value.x, 4); }
// glm stores a matrix column by column, so the 16 floats are in column-major order.
void DrawCommand::SetUniform(const char* name, const glm::mat4& value) { Put(*this, name, &value[0][0], 16); }
} // namespace tessel
