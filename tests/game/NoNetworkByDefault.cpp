// Nothing in this test program asks the network unless a test says where: the connectivity
// check before a video answers "connected" one frame later, so runs repeat exactly. Tests
// of the check itself point it at a server of their own.
#include "game/net/ServerConnection.h"

namespace
{
[[maybe_unused]] const bool bOffline = (tessel::game::ServerConnection::SetPingAnswerForTests(true), true);
}
