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

// Calls `call` on every client registered now; one that unregisters meanwhile is skipped.
template <class F>
void ForEachClient(F call)
{
    const std::vector<IServicePumpClient*> clients = Clients();
    for (IServicePumpClient* client : clients)
    {
        if (std::find(Clients().begin(), Clients().end(), client) != Clients().end())
        {
            call(*client);
        }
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
