/*
 * Runs ServerConnection's ping, GET, POST and token routines against local https servers, with
 * frames pumped by a test engine, and checks what reaches the callback, the ResponseData record,
 * the log and the server. The fixture points a LOCAL connection at a server with fixed routes. A
 * test starts routines on that connection, pumps frames until they end, then compares the outcome
 * with the requests the server recorded. The plain tests further down exercise token parsing, the
 * record's text and the configured addresses without a server. The connectivity address and the TZ
 * variable are process-wide state, so tests change them through scoped helpers or put them back
 * before they end.
 */
#include "LocalHttpServer.h"
#include "TestAuthority.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/net/HttpClient.h"
#include "engine/routine/RoutineScheduler.h"
#include "game/net/ServerConnection.h"
#include "game/framework/Base64.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

using namespace tessel;
using namespace tessel::game;

namespace
{
// Overrides the static connectivity address for the lifetime of the object. The address belongs to
// the class and not to one connection, so an override left in place would leak into later tests.
// The destructor ends it and the configured address applies again.
struct ScopedPingUrl
{
    explicit ScopedPingUrl(std::string url) { ServerConnection::SetConnectivityCheckUrlForTests(std::move(url)); }
    ~ScopedPingUrl() { ServerConnection::SetConnectivityCheckUrlForTests(""); }
};

// Sets the time zone for its lifetime (TZ in the POSIX form, "UTC0" or "XYZ-3").
struct ScopedTimeZone
{
    explicit ScopedTimeZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
        {
            // The text is copied here because the pointer from getenv may no longer be valid once
            // setenv has changed the variable.
            Previous = old;
        }
        setenv("TZ", zone, 1);
        // The C library keeps its own idea of the zone. tzset makes it read TZ again, so that
        // local-time conversions after this line use the new zone.
        tzset();
    }
    ~ScopedTimeZone()
    {
        // A variable that was not set before is removed again and not set to some text, since an
        // unset TZ selects the system's own zone.
        if (Previous)
        {
            setenv("TZ", Previous->c_str(), 1);
        }
        else
        {
            unsetenv("TZ");
        }
        tzset();
    }
    // Empty when TZ was not set at construction, which is a different state from a TZ that was set
    // to an empty text.
    std::optional<std::string> Previous;
};

// A token of three segments whose payload is `payloadJson` in unpadded Base64url.
std::string TokenWithPayload(const std::string& payloadJson)
{
    std::string payload = Base64::Encode(std::span(reinterpret_cast<const std::uint8_t*>(payloadJson.data()),
                                                   payloadJson.size()));
    // Padding is dropped as in real web tokens. For 16 bytes the encoder gives 24 characters
    // ending in "==", and 22 remain.
    while (!payload.empty() && payload.back() == '=')
    {
        payload.pop_back();
    }
    for (char& c : payload)
    {
        // The standard alphabet's "+" and "/" become "-" and "_", which is the Base64url form.
        // Other characters stay as they are.
        c = c == '+' ? '-' : c == '/' ? '_' : c;
    }
    // The first and last segments are fixed text. The payload is the one part that differs between
    // tokens, so a difference in a test's result comes from it.
    return "eyJhbGciOiJIUzI1NiJ9." + payload + ".c2lnbmF0dXJl";
}

// What a request reported to its caller.
struct Outcome
{
    // Needed beside Data, because Data is empty both when the callback did not run and when it ran
    // with no data. The count tells the two apart and also shows a second call.
    int Calls = 0;
    std::optional<std::string> Data;
    RequestResultCallback Callback()
    {
        // The lambda keeps a pointer to this Outcome, so the object must stay where it is and
        // outlive the routine that holds the callback.
        return [this](const std::optional<std::string>& data) {
            ++Calls;
            Data = data;
        };
    }
};

// A record as no request leaves it, to see that it was left untouched.
std::shared_ptr<ResponseData> UntouchedRecord()
{
    auto record = std::make_shared<ResponseData>();
    // No HTTP response has the status -1, so finding it afterwards proves that the request did not
    // write a status. The other fields keep their defaults.
    record->StatusCode = -1;
    return record;
}

// Members are built in the order written, and the order matters: Object comes from TestEngine and
// Connection from Object. Both are references into the engine, so they dangle once the object has
// been destroyed. Logs comes last and therefore captures what happens from the end of the setup
// on.
struct ServerConnectionTest : ::testing::Test
{
    Engine TestEngine;
    test::ScopedTestCa Ca{test::SharedAuthority().CaFile()};
    test::LocalHttpServer Server{test::SharedAuthority()};
    SceneObject& Object = TestEngine.CreateObject("Backend");
    ServerConnection& Connection = *Object.AddComponent<ServerConnection>();
    LogCapture Logs;

    void SetUp() override
    {
        // Routes are registered before Start, and the address is read from the server after it.
        // The paths under /api/ serve GetRequest and PostRequest, the others serve Ping.
        httplib::Server& routes = Server.Routes();
        routes.Get("/api/scores", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("[1,2,3]", "application/json");
        });
        // A 200 with no body, which lets a test tell an empty answer from a missing one.
        routes.Get("/api/empty", [](const httplib::Request&, httplib::Response& response) { response.status = 200; });
        routes.Get("/api/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("{\"error\":\"none\"}", "application/json");
        });
        routes.Post("/api/submit", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("{\"ok\":true}", "application/json");
        });
        routes.Post("/api/fail", [](const httplib::Request&, httplib::Response& response) { response.status = 500; });
        routes.Get("/up", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("up", "text/plain");
        });
        routes.Get("/moved", [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/up"); });
        routes.Get("/unavailable", [](const httplib::Request&, httplib::Response& response) { response.status = 503; });
        Server.Start();
        Connection.ServerType = EServerType::LOCAL;
        // With the type LOCAL, requests go to this base address followed directly by the uri, so
        // the closing slash is needed: "scores" becomes "/api/scores". Tests redirect the
        // connection by assigning another base here.
        Connection.LOCAL_SERVER_URL = Server.Url("/api/");
    }

    // Pumps engine frames until none of the routines is running. The condition is evaluated once
    // more at the end, so the result tells whether the routines ended and not just that pumping
    // stopped. An empty list counts as done.
    bool Finish(const std::vector<RoutineHandle>& routines)
    {
        auto allDone = [&] {
            for (const RoutineHandle& routine : routines)
            {
                if (routine.IsRunning())
                {
                    return false;
                }
            }
            return true;
        };
        test::PumpFramesUntil(TestEngine, allDone);
        return allDone();
    }
    bool Finish(const RoutineHandle& routine) { return Finish(std::vector<RoutineHandle>{routine}); }

    // The texts of the captured warnings in the order of the log. Tests use the whole list to show
    // that no unexpected warning came along with the expected one.
    std::vector<std::string> Warnings() const
    {
        std::vector<std::string> warnings;
        for (const LogRecord& record : Logs.Records())
        {
            if (record.Level == LogLevel::Warning)
            {
                warnings.push_back(record.Message);
            }
        }
        return warnings;
    }
};

std::string Header(const test::RecordedRequest& request, const char* name)
{
    const auto found = request.Headers.find(name);
    // The marker keeps an absent header distinct from one that was sent with an empty value.
    return found == request.Headers.end() ? "<none>" : found->second;
}
} // namespace

// Six pings run at the same time. Success and a followed redirect answer true, while the statuses
// 503 and 404, a refused port and a certificate from another authority answer false.
TEST_F(ServerConnectionTest, PingAnswersConnectedUnlessTheCheckFailsToConnectOrGetsAnErrorStatus)
{
    test::RefusedPort refused;
    // This server runs normally and has the same "/up" path, but its certificate comes from an
    // authority other than the shared one. The ping must therefore fail before a request gets
    // through, which the empty request list at the end confirms.
    test::TestAuthority stranger("Stranger");
    test::LocalHttpServer strangerServer(stranger);
    strangerServer.Start();
    struct Case
    {
        std::string Url;
        bool bConnected;
    };
    const std::vector<Case> cases = {
        {Server.Url("/up"), true},
        {Server.Url("/moved"), true},
        {Server.Url("/unavailable"), false},
        {Server.Url("/nowhere"), false},
        {"https://127.0.0.1:" + std::to_string(refused.Port()) + "/", false},
        {strangerServer.Url("/up"), false},
    };
    // One slot per case, written by index, because the answers may arrive in any order. A slot
    // left empty means that the callback did not run, and it compares unequal to both true and
    // false.
    std::vector<std::optional<bool>> answers(cases.size());
    std::vector<RoutineHandle> routines;
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        // The override ends with this iteration, long before the transfer does. That works because
        // Ping takes its address while StartRoutine runs it up to its first wait, so each routine
        // keeps the address of its own case.
        ScopedPingUrl url(cases[i].Url);
        routines.push_back(Connection.StartRoutine(ServerConnection::Ping([&answers, i](bool bConnected) {
            answers[i] = bConnected;
        })));
    }
    ASSERT_TRUE(Finish(routines));
    int failures = 0;
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        EXPECT_EQ(answers[i], cases[i].bConnected) << cases[i].Url;
        failures += cases[i].bConnected ? 0 : 1;
    }
    // Four of the six cases fail, so four such warnings are expected. The next check compares the
    // same number with the total, which rules out other warnings.
    EXPECT_EQ(Logs.Count(LogLevel::Warning, "Some problem with connection."), failures);
    EXPECT_EQ(Warnings().size(), static_cast<std::size_t>(failures));
    for (const test::RecordedRequest& request : Server.Requests())
    {
        // The check asks for headers alone, also when it follows the redirect from "/moved" to
        // "/up".
        EXPECT_EQ(request.Method, "HEAD") << request.Path;
    }
    EXPECT_EQ(Server.Requests().size(), 5u); // up, moved and its redirect, unavailable, nowhere
    EXPECT_TRUE(strangerServer.Requests().empty());
    EXPECT_EQ(TestEngine.GetHttp().ActiveCount(), 0);
}

TEST_F(ServerConnectionTest, PingToAServerThatNeverAnswersIsFalseWithinItsTimeOut)
{
    test::SilentServer silent;
    ScopedPingUrl url("https://127.0.0.1:" + std::to_string(silent.Port()) + "/");
    std::optional<bool> answer;
    // A steady clock measures real elapsed time and does not jump when the system time is changed.
    const auto start = std::chrono::steady_clock::now();
    const RoutineHandle ping = Connection.StartRoutine(ServerConnection::Ping([&](bool b) { answer = b; }));
    ASSERT_TRUE(Finish(ping));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(answer, false);
    EXPECT_TRUE(Logs.Has(LogLevel::Warning, "Some problem with connection."));
    // The connection's time-out is 3 seconds. The lower bound shows that the ping really waited
    // and did not fail at once for another reason, with 0.05 seconds left for timer rounding. The
    // upper bound allows a few frames for the routine to notice the end.
    EXPECT_GE(seconds, 2.95);
    EXPECT_LT(seconds, 3.2);
}

// With nobody to tell, Ping ends inside StartRoutine, before a transfer is opened. The extra
// frames show that nothing was merely postponed.
TEST_F(ServerConnectionTest, PingWithoutACallbackSendsNothing)
{
    ScopedPingUrl url(Server.Url("/up"));
    const RoutineHandle ping = Connection.StartRoutine(ServerConnection::Ping(nullptr));
    EXPECT_FALSE(ping.IsRunning());
    EXPECT_EQ(TestEngine.GetHttp().ActiveCount(), 0);
    TestEngine.RunFrames(3, 1.0f / 60.0f);
    EXPECT_TRUE(Server.Requests().empty());
    EXPECT_TRUE(Logs.Records().empty());
}

// In OFFLINE mode both request routines end during StartRoutine, although a token, a callback and
// a record were given. The callback does not run and the records keep their start values, so a
// caller must not wait for either as a sign of completion.
TEST_F(ServerConnectionTest, OfflineRequestsSendAndReportNothing)
{
    Connection.ServerType = EServerType::OFFLINE;
    EXPECT_EQ(Connection.SERVER_URL(), "");
    Outcome outcome;
    const std::shared_ptr<ResponseData> get = UntouchedRecord();
    const std::shared_ptr<ResponseData> post = UntouchedRecord();
    const RoutineHandle a = Connection.StartRoutine(Connection.GetRequest("scores", "1", true, outcome.Callback(), get));
    const RoutineHandle b =
        Connection.StartRoutine(Connection.PostRequest("submit", "1", "{}", true, outcome.Callback(), post));
    EXPECT_FALSE(a.IsRunning());
    EXPECT_FALSE(b.IsRunning());
    TestEngine.RunFrames(3, 1.0f / 60.0f);
    EXPECT_EQ(outcome.Calls, 0);
    for (const auto& record : {get, post})
    {
        EXPECT_EQ(record->StatusCode, -1);
        EXPECT_FALSE(record->IsNetworkError);
        EXPECT_FALSE(record->Data.has_value());
    }
    EXPECT_TRUE(Server.Requests().empty());
    // The requests asked for a token, yet none was fetched: the offline check comes before the
    // token step.
    EXPECT_FALSE(Connection.Token.has_value());
}

// Shows who gets the result. When a callback is given it receives the data, and the record gets
// just the status; without one the record receives the data. An error status such as 404 skips the
// callback altogether. A failed connection calls the callback once with no data, or sets
// IsNetworkError when there is just a record.
TEST_F(ServerConnectionTest, GetReportsThroughTheCallbackOrTheRecord)
{
    test::RefusedPort refused;
    struct Case
    {
        const char* Name;
        std::string BaseUrl;
        const char* Uri;
        // Whether a callback and a record are passed. The result depends on the combination, so
        // the same refused connection appears three times with different expectations.
        bool bCallback;
        bool bRecord;
        int Calls;
        std::optional<std::string> CallbackData;
        std::int64_t Status;
        bool bNetworkError;
        std::optional<std::string> RecordData;
        const char* WarningStart; // nullptr: no warning
    };
    const std::string refusedBase = "https://127.0.0.1:" + std::to_string(refused.Port()) + "/api/";
    const Case cases[] = {
        {"success, both", Server.Url("/api/"), "scores", true, true, 1, "[1,2,3]", 200, false, std::nullopt, nullptr},
        {"success, record only", Server.Url("/api/"), "scores", false, true, 0, std::nullopt, 200, false, "[1,2,3]",
         nullptr},
        {"empty body", Server.Url("/api/"), "empty", false, true, 0, std::nullopt, 200, false, "", nullptr},
        {"404, both", Server.Url("/api/"), "missing", true, true, 0, std::nullopt, 404, false, std::nullopt,
         "Get request error. Error: HTTP/1.1 404 Not Found"},
        {"refused, both", refusedBase, "scores", true, true, 1, std::nullopt, 0, false, std::nullopt,
         "Can't connect to the server: Error: "},
        {"refused, record only", refusedBase, "scores", false, true, 0, std::nullopt, 0, true, std::nullopt,
         "Can't connect to the server: Error: "},
        {"refused, callback only", refusedBase, "scores", true, false, 1, std::nullopt, 0, false, std::nullopt,
         "Can't connect to the server: Error: "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Logs.Clear();
        Connection.LOCAL_SERVER_URL = c.BaseUrl;
        Outcome outcome;
        // Each case gets a fresh record, or none, so values from the case before cannot satisfy
        // the checks.
        const std::shared_ptr<ResponseData> record = c.bRecord ? std::make_shared<ResponseData>() : nullptr;
        const RoutineHandle routine = Connection.StartRoutine(
            Connection.GetRequest(c.Uri, "1.0", false, c.bCallback ? outcome.Callback() : nullptr, record));
        ASSERT_TRUE(Finish(routine));
        EXPECT_EQ(outcome.Calls, c.Calls);
        EXPECT_EQ(outcome.Data, c.CallbackData);
        if (record)
        {
            EXPECT_EQ(record->StatusCode, c.Status);
            EXPECT_EQ(record->IsNetworkError, c.bNetworkError);
            EXPECT_EQ(record->Data, c.RecordData);
            // Data can be present and still not count as received. The "empty" route leaves an
            // empty text in the record, for which DataReceived answers false; "[1,2,3]" gives
            // true.
            EXPECT_EQ(record->DataReceived(), c.RecordData.has_value() && !c.RecordData->empty());
        }
        const std::vector<std::string> warnings = Warnings();
        if (!c.WarningStart)
        {
            EXPECT_TRUE(warnings.empty());
            continue;
        }
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_TRUE(warnings[0].starts_with(c.WarningStart)) << warnings[0];
        if (std::string(c.WarningStart).starts_with("Can't"))
        {
            // The facility's own error text, then the uri as the caller gave it.
            EXPECT_GT(warnings[0].size(), std::string(c.WarningStart).size() + 12);
            EXPECT_TRUE(warnings[0].ends_with(" uri = scores")) << warnings[0];
        }
    }
}

// Five requests go out together, each with its own version number. They cover GET and POST with
// and without the token, and a POST without a body.
TEST_F(ServerConnectionTest, RequestsCarryTheTokenAndVersionHeadersAsAsked)
{
    const std::string bearer = "Bearer " + std::string(BuildSettings::Get("ServiceToken"));
    // The query in "scores?plain" does not show up in the recorded Path, so both GETs are expected
    // at "/api/scores". The bytes \xc3\xa9 are one UTF-8 character and check that a body beyond
    // ASCII arrives unchanged.
    std::vector<RoutineHandle> routines = {
        Connection.StartRoutine(Connection.GetRequest("scores", "1.0", true, nullptr, nullptr)),
        Connection.StartRoutine(Connection.GetRequest("scores?plain", "1.1", false, nullptr, nullptr)),
        Connection.StartRoutine(Connection.PostRequest("submit", "2.0", "{\"s\":\"\xc3\xa9\"}", true, nullptr, nullptr)),
        Connection.StartRoutine(Connection.PostRequest("submit", "2.1", std::nullopt, true, nullptr, nullptr)),
        Connection.StartRoutine(Connection.PostRequest("submit", "2.2", "[]", false, nullptr, nullptr)),
    };
    ASSERT_TRUE(Finish(routines));
    std::vector<test::RecordedRequest> seen = Server.Requests();
    // Must stop the test on failure, because the loop below uses the positions in this list as
    // indexes into arrays of five.
    ASSERT_EQ(seen.size(), 5u);
    // The server may see the requests in any order. The versions differ and sort as text in the
    // order of the expected table, so sorting by them pairs each request with its row.
    std::sort(seen.begin(), seen.end(),
              [](const auto& a, const auto& b) { return Header(a, "api-version") < Header(b, "api-version"); });
    struct Expected
    {
        const char* Method;
        const char* Path;
        std::string Authorization;
        const char* ContentType;
        const char* Body;
    };
    const Expected expected[] = {
        {"GET", "/api/scores", bearer, "<none>", ""},
        {"GET", "/api/scores", "<none>", "<none>", ""},
        {"POST", "/api/submit", bearer, "application/json", "{\"s\":\"\xc3\xa9\"}"},
        // No body: an empty form, with neither header even though the token was asked for.
        {"POST", "/api/submit", "<none>", "<none>", ""},
        {"POST", "/api/submit", "<none>", "application/json", "[]"},
    };
    const char* versions[] = {"1.0", "1.1", "2.0", "2.1", "2.2"};
    for (std::size_t i = 0; i < seen.size(); ++i)
    {
        SCOPED_TRACE(versions[i]);
        EXPECT_EQ(Header(seen[i], "api-version"), versions[i]);
        EXPECT_EQ(seen[i].Method, expected[i].Method);
        EXPECT_EQ(seen[i].Path, expected[i].Path);
        EXPECT_EQ(Header(seen[i], "Authorization"), expected[i].Authorization);
        EXPECT_EQ(Header(seen[i], "Content-Type"), expected[i].ContentType);
        EXPECT_EQ(seen[i].Body, expected[i].Body);
    }
    // The token fetched for the requests stays on the connection after they have ended.
    EXPECT_EQ(Connection.Token, std::string(BuildSettings::Get("ServiceToken")));
    EXPECT_TRUE(Warnings().empty());
}

// The server did answer, so this is not a network error: the record gets the 500 and no data, the
// callback stays silent, and one warning carries the status line. The GET table expects the same
// pattern for its 404.
TEST_F(ServerConnectionTest, PostErrorStatusIsAWarningAndTheStatusCode)
{
    Outcome outcome;
    const auto record = std::make_shared<ResponseData>();
    const RoutineHandle routine =
        Connection.StartRoutine(Connection.PostRequest("fail", "1", "{}", false, outcome.Callback(), record));
    ASSERT_TRUE(Finish(routine));
    EXPECT_EQ(outcome.Calls, 0);
    EXPECT_EQ(record->StatusCode, 500);
    EXPECT_FALSE(record->IsNetworkError);
    EXPECT_FALSE(record->Data.has_value());
    EXPECT_EQ(Warnings(), std::vector<std::string>{"Post request error. Error: HTTP/1.1 500 Internal Server Error"});
}

namespace
{
// A back-end whose token source gives nothing.
struct TokenlessConnection : ServerConnection
{
    // Replaces the token step that GetRequest and PostRequest run when asked to send a token.
    Routine RetrieveToken() override
    {
        // Waits a frame, as the real RetrieveToken does, so the request routines are suspended on
        // it and have to decide after it has finished.
        co_await WaitForNextFrame();
        Token = "";
    }
};
} // namespace

// Both requests stop after the token step. Nothing is sent or logged, the callback does not run
// and the records keep -1, so a caller sees nothing but the routine coming to its end.
TEST_F(ServerConnectionTest, AMissingTokenAbandonsTheRequestSilently)
{
    TokenlessConnection& tokenless = *TestEngine.CreateObject("Tokenless").AddComponent<TokenlessConnection>();
    tokenless.ServerType = EServerType::LOCAL;
    tokenless.LOCAL_SERVER_URL = Server.Url("/api/");
    Outcome outcome;
    const auto get = UntouchedRecord();
    const auto post = UntouchedRecord();
    const std::vector<RoutineHandle> routines = {
        tokenless.StartRoutine(tokenless.GetRequest("scores", "1", true, outcome.Callback(), get)),
        tokenless.StartRoutine(tokenless.PostRequest("submit", "1", "{}", true, outcome.Callback(), post)),
    };
    ASSERT_TRUE(Finish(routines));
    EXPECT_EQ(outcome.Calls, 0);
    EXPECT_EQ(get->StatusCode, -1);
    EXPECT_EQ(post->StatusCode, -1);
    EXPECT_TRUE(Server.Requests().empty());
    EXPECT_TRUE(Logs.Records().empty());
}

// A request must not outlive its routine. ActiveCount is the measure: it falls to 0 as soon as a
// routine is stopped or its object destroyed, with no frame in between, although the silent server
// would have kept the transfer open.
TEST_F(ServerConnectionTest, ARequestRoutineReleasesItsRequestWhenStoppedOrDestroyed)
{
    test::SilentServer silent;
    Connection.LOCAL_SERVER_URL = "https://127.0.0.1:" + std::to_string(silent.Port()) + "/api/";
    Outcome outcome;
    HttpClient& http = TestEngine.GetHttp();

    // Stopped while it waits for the token: nothing was sent.
    const RoutineHandle early = Connection.StartRoutine(Connection.GetRequest("a", "1", true, outcome.Callback(), nullptr));
    // Fetching the token takes one frame and none has been stepped yet, so there is no transfer to
    // count.
    EXPECT_EQ(http.ActiveCount(), 0);
    Connection.StopRoutine(early);
    // Stopped while the transfer is out.
    const RoutineHandle sent = Connection.StartRoutine(Connection.PostRequest("b", "1", "{}", false, outcome.Callback(), nullptr));
    TestEngine.RunFrames(2, 1.0f / 60.0f);
    EXPECT_EQ(http.ActiveCount(), 1);
    Connection.StopRoutine(sent);
    EXPECT_EQ(http.ActiveCount(), 0);
    // Its object destroyed mid-transfer.
    ScopedPingUrl pingUrl("https://127.0.0.1:" + std::to_string(silent.Port()) + "/");
    Connection.StartRoutine(Connection.GetRequest("c", "1", false, outcome.Callback(), nullptr));
    // Ping is static, but the routine is started on Connection and so belongs to its object. It
    // ends with that object just as the GET does.
    Connection.StartRoutine(ServerConnection::Ping([&](bool) { ++outcome.Calls; }));
    EXPECT_EQ(http.ActiveCount(), 2);
    // From here on Object and Connection refer to destroyed objects. The rest of the test uses
    // just the engine's client and the outcome.
    TestEngine.DestroyImmediate(Object);
    EXPECT_EQ(http.ActiveCount(), 0);
    TestEngine.RunFrames(2, 1.0f / 60.0f);
    // Covers the GET, the POST and the ping, since their callbacks share this counter. The two
    // frames before it give a late callback the chance to show up.
    EXPECT_EQ(outcome.Calls, 0);
}

// The clock is fixed at 12:00 and the old token ended at 11:00, so it has expired by an hour. The
// zone is fixed as well, because the expiry is stored as local time and would otherwise differ
// from machine to machine.
TEST_F(ServerConnectionTest, RetrieveTokenForgetsAnExpiredTokenAndInstallsTheConfiguredOne)
{
    ScopedTimeZone utc("UTC0");
    WallClock::ScopedOverride now(*DateTime::Make(2030, 5, 1, 12, 0, 0));
    Connection.Token = "old";
    Connection.TokenEndTime = *DateTime::Make(2030, 5, 1, 11, 0, 0);
    const RoutineHandle routine = Connection.StartRoutine(Connection.RetrieveToken());
    // One frame first.
    EXPECT_TRUE(routine.IsRunning());
    // The old token is still in place until the first frame has passed. Code that starts this
    // routine must wait for it before it uses Token.
    EXPECT_EQ(Connection.Token, "old");
    TestEngine.Step(1.0f / 60.0f);
    EXPECT_FALSE(routine.IsRunning());
    EXPECT_EQ(Connection.Token, std::string(BuildSettings::Get("ServiceToken")));
    // The development token expires at 2100-01-01 00:00:00 UTC.
    EXPECT_EQ(Connection.TokenEndTime, *DateTime::Make(2100, 1, 1));
    EXPECT_TRUE(Logs.Records().empty());
}

// Checks the reading of "exp", in seconds since 1970, from payloads of different lengths. For
// example, 86400000 seconds are 1000 days, which leads to 1972-09-27 in UTC.
TEST(ServerConnectionToken, SaveTokenRestoresPaddingAndReadsExpiryAsLocalTime)
{
    Engine engine;
    ServerConnection& connection = *engine.CreateObject("Backend").AddComponent<ServerConnection>();
    struct Case
    {
        const char* Zone;
        std::string Payload;
        // The expected length of the middle segment without padding. It guards the test data
        // itself: the remainder by 4 decides how many "=" must be restored, and the rows cover
        // two, one and none.
        std::size_t SegmentLength;
        DateTime Expected;
    };
    // In a POSIX zone text the sign is reversed, so "XYZ-3" is ahead of UTC: 23:31:30 becomes
    // 02:31:30 on the next day. "XYZ+5" is behind it, and the second 0 falls on the evening of
    // 1969-12-31.
    const Case cases[] = {
        // 16 bytes: 22 characters, two "=" restored.
        {"UTC0", "{\"exp\":86400000}", 22, *DateTime::Make(1972, 9, 27)},
        // 17 bytes: 23 characters, one "=".
        {"UTC0", "{\"exp\":123456789}", 23, *DateTime::Make(1973, 11, 29, 21, 33, 9)},
        // 18 bytes: 24 characters, none.
        {"UTC0", "{\"exp\":1234567890}", 24, *DateTime::Make(2009, 2, 13, 23, 31, 30)},
        // Three hours east of UTC, and other members beside "exp".
        {"XYZ-3", "{\"sub\":\"x\",\"exp\":1234567890,\"n\":[1]}", 48, *DateTime::Make(2009, 2, 14, 2, 31, 30)},
        {"XYZ+5", "{\"exp\":0}", 12, *DateTime::Make(1969, 12, 31, 19, 0, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Payload);
        // Must be in place before SaveToken, which converts the expiry with the zone in force at
        // that moment.
        ScopedTimeZone zone(c.Zone);
        const std::string token = TokenWithPayload(c.Payload);
        const std::size_t first = token.find('.');
        // Counts the characters between the first and the second dot.
        EXPECT_EQ(token.find('.', first + 1) - first - 1, c.SegmentLength);
        LogCapture logs;
        connection.SaveToken(token);
        EXPECT_EQ(connection.Token, token);
        EXPECT_EQ(connection.TokenEndTime, c.Expected);
        EXPECT_TRUE(logs.Records().empty());
    }
}

// Rejected payloads range from text without dots to JSON without a whole-number "exp". The token
// is stored in spite of that, but its end is set to the earliest date, so it is taken as expired
// the next time its end is checked.
TEST(ServerConnectionToken, AnUnreadableTokenIsKeptButCountsAsExpired)
{
    Engine engine;
    ServerConnection& connection = *engine.CreateObject("Backend").AddComponent<ServerConnection>();
    const std::string unreadable[] = {
        "no-dots-at-all",
        "a.b@d.c",
        "a.eyJleHAiOjF9+.c",
        TokenWithPayload("not json"),
        TokenWithPayload("[1,2]"),
        TokenWithPayload("{\"ex\":1}"),
        TokenWithPayload("{\"exp\":\"1\"}"),
        TokenWithPayload("{\"exp\":1.5}"),
        TokenWithPayload("{\"exp\":99999999999999999999}"),
        "a.eyJleHAiOjF9X.c", // a 13-character segment: no whole number of bytes
    };
    for (const std::string& token : unreadable)
    {
        SCOPED_TRACE(token);
        // A date in the future is put in first, so that MinValue afterwards can come from nothing
        // but SaveToken itself.
        connection.TokenEndTime = *DateTime::Make(2030, 1, 1);
        LogCapture logs;
        connection.SaveToken(token);
        EXPECT_EQ(connection.Token, token);
        EXPECT_EQ(connection.TokenEndTime, DateTime::MinValue());
        EXPECT_EQ(logs.CountLevel(LogLevel::Warning), 1);
    }
    // An expiry beyond the calendar is kept at its end.
    ScopedTimeZone utc("UTC0");
    // This many seconds is more than 31,000 years. The number is readable, so the end is clamped
    // to the latest date and not treated like the broken tokens above.
    connection.SaveToken(TokenWithPayload("{\"exp\":999999999999}"));
    EXPECT_EQ(connection.TokenEndTime, DateTime::MaxValue());
}

// DataReceived needs both a non-empty text and no network error. The printed text does not tell
// missing data from empty data, and it shows data even when the network flag is set.
TEST(ServerConnectionRecord, DataReceivedAndText)
{
    struct Case
    {
        bool bNetworkError;
        std::optional<std::string> Data;
        bool bReceived;
        const char* Text;
    };
    const Case cases[] = {
        {false, "{\"a\":1}", true, "IsNetworkError: False, Data: {\"a\":1}"},
        {false, "", false, "IsNetworkError: False, Data: "},
        {false, std::nullopt, false, "IsNetworkError: False, Data: "},
        {true, "x", false, "IsNetworkError: True, Data: x"},
    };
    for (const Case& c : cases)
    {
        ResponseData record;
        record.IsNetworkError = c.bNetworkError;
        record.Data = c.Data;
        EXPECT_EQ(record.DataReceived(), c.bReceived) << c.Text;
        EXPECT_EQ(record.ToString(), c.Text);
    }
}

TEST(ServerConnectionAddresses, BaseAddressesComeFromTheBuildSettingsByServerType)
{
    Engine engine;
    ServerConnection& connection = *engine.CreateObject("Backend").AddComponent<ServerConnection>();
    EXPECT_EQ(connection.ServerType, EServerType::OFFLINE);
    EXPECT_EQ(connection.REQUEST_TIMEOUT, 3);
    EXPECT_FALSE(connection.Token.has_value());
    EXPECT_EQ(connection.TokenEndTime, DateTime::MinValue());
    // A null setting marks the type that has no address of its own.
    const std::pair<EServerType, const char*> cases[] = {
        {EServerType::OFFLINE, nullptr},
        {EServerType::LOCAL, "LocalServerUrl"},
        {EServerType::DEVELOPMENT, "DevelopmentServerUrl"},
        {EServerType::RELEASE, "ReleaseServerUrl"},
    };
    for (const auto& [type, setting] : cases)
    {
        connection.ServerType = type;
        EXPECT_EQ(connection.SERVER_URL(), setting ? std::string(BuildSettings::Get(setting)) : std::string());
        // Uris are appended without a separator, so a configured address has to end with the
        // slash.
        EXPECT_TRUE(!setting || connection.SERVER_URL().ends_with("api/"));
    }
    EXPECT_EQ(ServerConnection::ConnectivityCheckUrl(), BuildSettings::Get("ConnectivityCheckUrl"));
    // Nothing is contacted here. The address is just stored and read back, then the override is
    // removed so that later tests see the configured one.
    ServerConnection::SetConnectivityCheckUrlForTests("https://127.0.0.1:1/");
    EXPECT_EQ(ServerConnection::ConnectivityCheckUrl(), "https://127.0.0.1:1/");
    ServerConnection::SetConnectivityCheckUrlForTests("");
    EXPECT_EQ(ServerConnection::ConnectivityCheckUrl(), BuildSettings::Get("ConnectivityCheckUrl"));
}
