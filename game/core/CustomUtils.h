#pragma once
// Small game-wide helpers; for now the vibration setting.
#include <cstdint>

namespace tessel::game
{
class CustomUtils
{
public:
    // "VibrOnOff": 1 on (the default), 0 off.
    static std::int32_t GetVibration();
    static void SetVibration(std::int32_t value);
};
} // namespace tessel::game
