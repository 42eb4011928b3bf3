#pragma once
// One shader program on a render device: built on first use, built again when the device
// changes (the old program is destroyed on its own device), and not retried on a device
// that failed to build it (the device logged why).
#include "engine/render/RenderDevice.h"

#include <string_view>

namespace tessel
{
class DeviceShader
{
public:
    // The texts must outlive this object (they are the renderers' constant sources).
    DeviceShader(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody)
        : Name(name), VertexBody(vertexBody), FragmentBody(fragmentBody)
    {
    }
    ~DeviceShader() { Release(); }
    DeviceShader(const DeviceShader&) = delete;
    DeviceShader& operator=(const DeviceShader&) = delete;

    // True when the program is usable on `device`.
    bool Ensure(IRenderDevice& device);
    void Release();
    // Drops the program without destroying it: its device is gone, and the program with it.
    void Forget();

    GpuHandle Get() const { return Program; }
    // The device the program was built for, or nullptr.
    IRenderDevice* GetDevice() const { return Device; }

private:
    std::string_view Name;
    std::string_view VertexBody;
    std::string_view FragmentBody;
    IRenderDevice* Device = nullptr;
    GpuHandle Program = 0;
    bool bFailed = false;
};
} // namespace tessel
