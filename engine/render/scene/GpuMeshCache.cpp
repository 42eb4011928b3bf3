/*
 * Maps mesh ids to device handles and compares stored versions to decide between reusing, updating
 * and creating a copy. Entries hold weak references, so the cache does not keep a mesh alive;
 * Sweep finds the expired ones. Pass the same device to every call, since the handles belong to
 * it.
 */
#include "engine/render/scene/GpuMeshCache.h"

namespace tessel
{
GpuHandle GpuMeshCache::Get(IRenderDevice& device, const std::shared_ptr<Mesh>& mesh)
{
    if (!mesh || mesh->IsEmpty())
    {
        return 0;
    }
    auto found = Entries.find(mesh->GetId());
    if (found == Entries.end())
    {
        Entry entry;
        entry.Source = mesh;
        entry.Handle = device.CreateMesh(mesh->GetData(), mesh->IsDynamic());
        // Stored even if creation gave 0, so a failed mesh is tried again only when its version
        // changes.
        entry.Version = mesh->GetVersion();
        return Entries.emplace(mesh->GetId(), entry).first->second.Handle;
    }
    Entry& entry = found->second;
    if (entry.Version != mesh->GetVersion())
    {
        if (entry.Handle != 0)
        {
            device.UpdateMesh(entry.Handle, mesh->GetData());
        }
        else
        {
            entry.Handle = device.CreateMesh(mesh->GetData(), mesh->IsDynamic());
        }
        entry.Version = mesh->GetVersion();
    }
    return entry.Handle;
}

void GpuMeshCache::Sweep(IRenderDevice& device)
{
    for (auto it = Entries.begin(); it != Entries.end();)
    {
        if (it->second.Source.expired())
        {
            if (it->second.Handle != 0)
            {
                device.DestroyMesh(it->second.Handle);
            }
            // Erasing returns the next iterator, so the loop must not advance it again.
            it = Entries.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

void GpuMeshCache::Release(IRenderDevice& device)
{
    for (auto& [id, entry] : Entries)
    {
        if (entry.Handle != 0)
        {
            device.DestroyMesh(entry.Handle);
        }
    }
    Entries.clear();
}
} // namespace tessel
