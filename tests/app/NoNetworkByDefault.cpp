// Nothing in this test program asks the network unless a test says where: the connectivity
// check before a video answers "connected" one frame later, in the bots' runs in this
// process and in every tessel it starts (they inherit the environment), so runs repeat
// exactly. Tests of the check itself point it at a server of their own.
#include "game/net/ServerConnection.h"

#include <cstdlib>

namespace
{
[[maybe_unused]] const bool bOffline = (tessel::game::ServerConnection::SetPingAnswerForTests(true),
                                        setenv("TESSEL_CONNECTIVITY_ANSWER", "yes", 1) == 0);
}
