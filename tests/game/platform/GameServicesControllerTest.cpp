/*
 * Runs the controller's static functions against a recording game-services client and checks the
 * calls the client receives, the UseGPGS preference and the log lines. Each test gets its own
 * in-memory preferences, recorder and log capture from the fixture. A sign-in or score report
 * stays open until the test completes it by hand, so the state between a request and its answer
 * can be checked too. Taking the recorded calls also empties the record, so a later expectation
 * sees just what happened since.
 */
#include "game/platform/GameServicesController.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/ScopedInMemoryPrefs.h"
#include "sdk/gameservices/RecordingGameServices.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace tessel;
using namespace tessel::game;

namespace
{
// The order matters, because the recorded calls are compared as a whole list. Init and SignIn both
// lead to this sequence.
const std::vector<std::string> ClientSetUp = {"Initialize", "EnableDebugLog true", "Activate"};

// The first list is taken by value, so appending to it leaves the shared ClientSetUp as it was.
// With {"Authenticate"} as the rest, the result has four entries.
std::vector<std::string> Then(std::vector<std::string> first, const std::vector<std::string>& rest)
{
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

struct GameServicesControllerTest : ::testing::Test
{
    std::vector<std::string> TakeCalls()
    {
        std::vector<std::string> calls;
        calls.swap(Services.Client.Calls);
        return calls;
    }

    // Inside the fixture this member hides the class of the same name, which is why the tests
    // write tessel::Prefs in full.
    ScopedInMemoryPrefs Prefs;
    sdk::ScopedRecordingGameServices Services;
    LogCapture Logs;
};
} // namespace

TEST_F(GameServicesControllerTest, AFreshInstallationSignsInAtStart)
{
    // The key must be missing here: the point is that no stored choice counts as wanting to sign
    // in.
    ASSERT_FALSE(tessel::Prefs::HasKey("UseGPGS"));
    GameServicesController::Init();
    EXPECT_EQ(TakeCalls(), Then(ClientSetUp, {"Authenticate"}));
    // A failed sign-in is logged with its flag and status; the game goes on signed out.
    Services.Client.CompleteAuthentication(false, "no network");
    EXPECT_TRUE(Logs.Has(LogLevel::Warning, "Sign-in result: false, no network"));
    EXPECT_FALSE(GameServicesController::IsSignedIn());
    // An automatic attempt doesn't store a choice, so the next Init tries again.
    EXPECT_FALSE(tessel::Prefs::HasKey("UseGPGS"));

    // A successful automatic one is quiet; an already signed-in player is not asked again.
    Logs.Clear();
    GameServicesController::Init();
    Services.Client.CompleteAuthentication(true, "ok");
    EXPECT_EQ(Logs.CountLevel(LogLevel::Warning), 0);
    // Drops the calls of the second Init, so that the last check sees the third one alone.
    TakeCalls();
    GameServicesController::Init();
    EXPECT_EQ(TakeCalls(), ClientSetUp);
}

TEST_F(GameServicesControllerTest, SignInAndSignOutAnswerWhetherTheyDidAnything)
{
    Services.Client.bAuthenticated = true;
    EXPECT_FALSE(GameServicesController::SignIn());
    EXPECT_TRUE(TakeCalls().empty());

    EXPECT_TRUE(GameServicesController::SignOut());
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"SignOut"});
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(tessel::Prefs::GetInt("UseGPGS", -1), 0);
    EXPECT_FALSE(GameServicesController::IsSignedIn());

    EXPECT_FALSE(GameServicesController::SignOut()); // already out: the preference stays
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_EQ(tessel::Prefs::GetInt("UseGPGS", -1), 0);

    // Signing in answers at once that it started; the result comes later, logged either way.
    EXPECT_TRUE(GameServicesController::SignIn());
    // No Init has run in this test, so SignIn has to set up the client itself before it
    // authenticates.
    EXPECT_EQ(TakeCalls(), Then(ClientSetUp, {"Authenticate"}));
    EXPECT_TRUE(Logs.Has(LogLevel::Warning, "Sign-in starts (signed in: false)"));
    // The preference changes when sign-in starts, not when it succeeds; IsSignedIn still answers
    // false at this point.
    EXPECT_EQ(tessel::Prefs::GetInt("UseGPGS", -1), 1);
    EXPECT_FALSE(GameServicesController::IsSignedIn());
    Services.Client.CompleteAuthentication(true, "Signed in as alice");
    EXPECT_TRUE(Logs.Has(LogLevel::Warning, "Sign-in result: true, Signed in as alice"));
    EXPECT_TRUE(GameServicesController::IsSignedIn());

    // A refused sign-in leaves the wish to be signed in.
    Services.Client.bAuthenticated = false;
    EXPECT_TRUE(GameServicesController::SignIn());
    Services.Client.CompleteAuthentication(false, "cancelled");
    EXPECT_EQ(tessel::Prefs::GetInt("UseGPGS", -1), 1);
}

TEST_F(GameServicesControllerTest, AGameOverReportsTwoToTheLargestPowerWhenSignedIn)
{
    Services.Client.bAuthenticated = true;
    // The argument is the exponent, not the score: 11 gives 2^11 = 2048.
    GameServicesController::SetHighScore(11);
    EXPECT_TRUE(Logs.Has(LogLevel::Info, "Score is 2048"));
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"ReportScore 2048 " + std::string(GameServicesController::LeaderboardID())});
    Services.Client.CompleteReport(true);
    EXPECT_TRUE(Logs.Has(LogLevel::Info, "Reported score successfully"));
    GameServicesController::SetHighScore(7);
    Services.Client.CompleteReport(false);
    EXPECT_TRUE(Logs.Has(LogLevel::Warning, "Failed to report score"));
    EXPECT_TRUE(Services.Client.PendingReports.empty()); // nothing retried

    // The leaderboard identifier is the build setting: 18 letters, digits or '-'.
    const std::string_view id = GameServicesController::LeaderboardID();
    EXPECT_EQ(id.size(), 18u);
    EXPECT_EQ(id.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-"),
              std::string_view::npos);

    // Pairs of exponent and score. 62 is the largest exponent whose power fits a signed 64-bit
    // integer, so 63 is capped at the type's maximum, and a negative exponent gives 0. The shifted
    // 1 is widened first because 62 places would overflow an int.
    const std::pair<std::int32_t, std::int64_t> scores[] = {
        {1, 2}, {6, 64}, {11, 2048}, {17, 131072}, {30, 1073741824}, {62, std::int64_t{1} << 62},
        {63, std::numeric_limits<std::int64_t>::max()}, {-1, 0}};
    for (const auto& [pow, score] : scores)
    {
        EXPECT_EQ(GameServicesController::ScoreOf(pow), score) << pow;
    }
}

TEST_F(GameServicesControllerTest, AfterSigningOutNothingIsSetUpAndScoresAreDropped)
{
    Services.Client.bAuthenticated = true;
    // Signing out stores 0 under UseGPGS, which is what keeps the Init below from touching the
    // client.
    ASSERT_TRUE(GameServicesController::SignOut());
    TakeCalls();
    // The next start of the game.
    GameServicesController::Init();
    EXPECT_TRUE(TakeCalls().empty());
    GameServicesController::ShowLeaderBoard();
    EXPECT_TRUE(TakeCalls().empty());
    GameServicesController::SetHighScore(9);
    // The score is still worked out and logged, 2^9 = 512, although it isn't sent.
    EXPECT_TRUE(Logs.Has(LogLevel::Info, "Score is 512"));
    EXPECT_TRUE(Logs.Has(LogLevel::Warning, "User is not authenticated"));
    EXPECT_TRUE(Services.Client.Reported.empty());
}

TEST_F(GameServicesControllerTest, TheLeaderboardOpensOnTheGamesBoardWhenSignedIn)
{
    Services.Client.bAuthenticated = true;
    GameServicesController::ShowLeaderBoard();
    // The board is chosen before the view is shown. The extra parentheses keep the commas inside
    // the braces from splitting the macro's arguments.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"SetDefaultLeaderboardForUI " +
                                                         std::string(GameServicesController::LeaderboardID()),
                                                     "ShowLeaderboardUI"}));
}
