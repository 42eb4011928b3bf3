/*
 * Caches one program, or its failure to build, together with the device that was asked.
 */
#include "engine/render/DeviceShader.h"

namespace tessel
{
bool DeviceShader::Ensure(IRenderDevice& device)
{
    if (Device != &device)
    {
        // Must precede the assignment: it destroys through the old Device and clears bFailed.
        Release();
        Device = &device;
    }
    if (Program == 0 && !bFailed)
    {
        Program = device.CreateShader(Name, VertexBody, FragmentBody);
        bFailed = Program == 0;
    }
    return Program != 0;
}

void DeviceShader::Release()
{
    if (Program != 0 && Device)
    {
        Device->DestroyShader(Program);
    }
    Forget();
}

void DeviceShader::Forget()
{
    Program = 0;
    Device = nullptr;
    bFailed = false;
}
} // namespace tessel
