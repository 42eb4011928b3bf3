#pragma once
// The frame loop's reach into the on-device service stand-ins (event files, attribution):
// one component per engine, on an object kept across loads, made on demand. Each frame it
// calls OnFrame of every registered client, at each application pause OnPause, and when
// its engine takes it away (the end of a run) OnEngineEnd, so buffered work is written
// then too.
#include "engine/core/Component.h"

namespace tessel::sdk
{
class IServicePumpClient
{
public:
    virtual ~IServicePumpClient() = default;
    virtual void OnFrame() = 0;
    virtual void OnPause() = 0;
    virtual void OnEngineEnd() = 0;
};

class ServicePump final : public Component
{
public:
    static constexpr const char* ObjectName = "DeviceServices";

    // Clients are not owned; a client unregisters before it goes.
    static void Register(IServicePumpClient& client);
    static void Unregister(IServicePumpClient& client);
    // Makes sure the current engine has a pump (nothing when there is no engine).
    static void EnsureRunning();

    void Update() override;
    void OnApplicationPause(bool bPaused) override;
    void OnDestroy() override;
};
} // namespace tessel::sdk
