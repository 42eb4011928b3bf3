#pragma once
// The desktop ad network's hold on the frame loop: a component on an object kept across
// loads whose Update runs the network's frame, and which tells the network when its
// engine takes it away.
#include "engine/core/Component.h"

namespace tessel::sdk
{
class DesktopAdNetwork;

class DesktopAdDriver final : public Component
{
public:
    static constexpr const char* ObjectName = "DesktopAdNetwork";

    DesktopAdNetwork* Network = nullptr; // not owned; outlives the driver or destroys it first

    void Update() override;
    void OnDestroy() override;
};
} // namespace tessel::sdk
