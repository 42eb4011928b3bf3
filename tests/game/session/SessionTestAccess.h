#pragma once
// The one definition of the test access classes that the session classes befriend.
#include "engine/core/DateTime.h"
#include "game/session/CustomPersist.h"
#include "game/session/Persistence.h"

#include <string>

namespace tessel::game
{
class PersistenceTestAccess
{
public:
    static DateTime LastActiveTime() { return Persistence::GetLastActiveTime(); }
    static std::string CryptoKey() { return Persistence::CryptoKey(); }
};

class CustomPersistTestAccess
{
public:
    static std::string CryptoKey() { return CustomPersist::CryptoKey(); }
};
} // namespace tessel::game
