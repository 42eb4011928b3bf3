#pragma once
// The rating flag: whether a store review was ever requested on this device.
#include <cstdint>
#include <string>

namespace tessel::game
{
class CustomPersist
{
public:
    // Writes 1 to "EverRated".
    static void SetRateGame();
    // "EverRated", 0 when absent.
    static std::int32_t GetRateGame();

private:
    friend class CustomPersistTestAccess;

    static std::string CryptoKey();
};
} // namespace tessel::game
