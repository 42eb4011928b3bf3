#include "sdk/analytics/ServicePump.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <vector>

namespace tessel::sdk
{
namespace
{
std::vector<IServicePumpClient*>& Clients()
{
    static std::vector<IServicePumpClient*> clients;
    return clients;
}

Handle<ServicePump>& Running()
{
    static Handle<ServicePump> pump;
    return pump;
}

// Calls `call` on every client. Clients leave only when they are destroyed, never from
// inside these calls; one that joins meanwhile is called too. The list is not copied:
// this runs every frame.
template <class F>
void ForEachClient(F call)
{
    for (std::size_t i = 0; i < Clients().size(); ++i)
    {
        call(*Clients()[i]);
    }
}
} // namespace

void ServicePump::Register(IServicePumpClient& client)
{
    if (std::find(Clients().begin(), Clients().end(), &client) == Clients().end())
    {
        Clients().push_back(&client);
    }
}

void ServicePump::Unregister(IServicePumpClient& client) { std::erase(Clients(), &client); }

void ServicePump::EnsureRunning()
{
    if (Running() || !Engine::HasCurrent())
    {
        return;
    }
    SceneObject& object = Engine::Current().CreateObject(ObjectName);
    object.KeepAcrossLoads();
    Running() = object.AddComponent<ServicePump>();
}

void ServicePump::Update()
{
    ForEachClient([](IServicePumpClient& client) { client.OnFrame(); });
}

void ServicePump::OnApplicationPause(bool bPaused)
{
    if (bPaused)
    {
        ForEachClient([](IServicePumpClient& client) { client.OnPause(); });
    }
}

void ServicePump::OnDestroy()
{
    ForEachClient([](IServicePumpClient& client) { client.OnEngineEnd(); });
}
} // namespace tessel::sdk
