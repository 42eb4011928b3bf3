#pragma once
// One instance of an instanced draw as the device reads it (DrawCommand::InstanceData):
// `Vec4s` vec4s in a row, records one after the other. Renderers keep a vector of these and
// add each instance with one push_back, which stays a few inline stores; inserting a range
// of floats instead goes through the vector's general insert, out of line once the build
// optimises across sources.
#include <glm/glm.hpp>

#include <cstdint>
#include <type_traits>

namespace tessel
{
template <int Vec4s>
struct InstanceRecord
{
    static constexpr std::uint8_t Vec4Count = Vec4s;
    glm::vec4 V[Vec4s];
};

// The floats of `records`, in the layout DrawCommand::InstanceData reads.
template <int Vec4s>
const float* InstanceFloats(const InstanceRecord<Vec4s>* records)
{
    static_assert(sizeof(InstanceRecord<Vec4s>) == sizeof(float) * 4 * Vec4s && std::is_standard_layout_v<glm::vec4>,
                  "records lie back to back, without padding");
    return &records->V[0].x;
}
} // namespace tessel
