#pragma once
// The GPU copies of meshes on one device, keyed by mesh id. A mesh is uploaded the first
// time it is asked for and again when its version changes (UpdateMesh for dynamic meshes);
// copies of meshes that no longer exist are destroyed by Sweep(). Looking up a known mesh
// does not allocate.
#include "engine/render/RenderDevice.h"
#include "engine/render/scene/Mesh.h"

#include <memory>
#include <unordered_map>

namespace tessel
{
class GpuMeshCache
{
public:
    // The device's handle of `mesh`, uploading it when needed; 0 for an empty mesh.
    GpuHandle Get(IRenderDevice& device, const std::shared_ptr<Mesh>& mesh);
    // Destroys the copies of meshes that have been freed.
    void Sweep(IRenderDevice& device);
    // Destroys every copy on `device`.
    void Release(IRenderDevice& device);
    // Forgets every copy without touching a device (the device is gone).
    void Forget() { Entries.clear(); }
    int Size() const { return static_cast<int>(Entries.size()); }

private:
    struct Entry
    {
        std::weak_ptr<Mesh> Source;
        GpuHandle Handle = 0;
        std::uint32_t Version = 0;
    };
    std::unordered_map<std::uint64_t, Entry> Entries;
};
} // namespace tessel
