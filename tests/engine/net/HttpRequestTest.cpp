/*
 * Sends requests to small local servers and checks the result, status, body and error text they
 * end with. A request is built, sent and then carried along by engine frames until it is done, so
 * the tests pump frames instead of blocking. The HTTP servers record what reached them, which lets
 * a test show that a refused request never arrived. Further tests cover when libcurl is opened and
 * how a transfer ends together with its request, its routine, its object or its engine.
 */
#include "LocalHttpServer.h"
#include "TestAuthority.h"
#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/routine/RoutineScheduler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <dlfcn.h>
#include <memory>
#include <string>
#include <vector>

using namespace tessel;

namespace
{
struct HttpRequestTest : ::testing::Test
{
    Engine TestEngine;
    // Lets requests accept certificates of the shared test authority; without it the HTTPS servers
    // that use this authority would be refused.
    test::ScopedTestCa Ca{test::SharedAuthority().CaFile()};

    // Steps the engine until the listed requests are done. Their state is asked again afterwards,
    // so the return value rests on the requests and not on the fact that pumping ended. The
    // pointers must stay valid while frames run; an empty list counts as done.
    bool Finish(std::vector<HttpRequest*> requests)
    {
        auto allDone = [&] {
            for (const HttpRequest* request : requests)
            {
                if (!request->IsDone())
                {
                    return false;
                }
            }
            return true;
        };
        test::PumpFramesUntil(TestEngine, allDone);
        return allDone();
    }
    bool Finish(HttpRequest& request) { return Finish(std::vector<HttpRequest*>{&request}); }
};

void AddAnswers(httplib::Server& routes)
{
    routes.Get("/ok", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("hello, tessel", "text/plain");
    });
    routes.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
        response.status = 404;
        response.set_content("no such page", "text/plain");
    });
    routes.Get("/broken", [](const httplib::Request&, httplib::Response& response) {
        response.status = 500;
        response.set_content("it broke", "text/plain");
    });
}

// What a request to Path must end with. An HTTP error still delivers its body, and Error then
// holds the status line of the answer.
struct AnswerCase
{
    const char* Path;
    std::int64_t Status;
    HttpResult Result;
    const char* Body;
    const char* Error;
};

struct HttpAnswerTest : HttpRequestTest, ::testing::WithParamInterface<bool>
{
};
} // namespace

TEST_P(HttpAnswerTest, StatusBodyAndErrorOfEachAnswer)
{
    const bool bHttps = GetParam();
    test::LocalHttpServer server = bHttps ? test::LocalHttpServer(test::SharedAuthority()) : test::LocalHttpServer();
    AddAnswers(server.Routes());
    server.Start();

    const AnswerCase cases[] = {
        {"/ok", 200, HttpResult::Success, "hello, tessel", ""},
        {"/missing", 404, HttpResult::ProtocolError, "no such page", "HTTP/1.1 404 Not Found"},
        {"/broken", 500, HttpResult::ProtocolError, "it broke", "HTTP/1.1 500 Internal Server Error"},
    };
    // All in flight at once: the facility runs them side by side.
    std::vector<HttpRequest> requests;
    // The vector may grow while earlier requests are already under way, so a sent request has to
    // survive being moved.
    for (const AnswerCase& c : cases)
    {
        requests.push_back(HttpRequest::Get(server.Url(c.Path)));
        requests.back().SetTimeout(5);
        requests.back().Send();
    }
    // Collected only now that the vector has its final size; pointers taken in the first loop
    // could be left dangling when it grows.
    std::vector<HttpRequest*> pending;
    for (HttpRequest& request : requests)
    {
        pending.push_back(&request);
    }
    ASSERT_TRUE(Finish(pending));
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].Path);
        EXPECT_EQ(requests[i].GetResult(), cases[i].Result) << requests[i].GetError();
        EXPECT_EQ(requests[i].GetStatusCode(), cases[i].Status);
        EXPECT_EQ(requests[i].GetBody(), cases[i].Body);
        EXPECT_EQ(requests[i].GetError(), cases[i].Error);
    }
    // The request objects still exist here, so a transfer leaves the client when it completes, not
    // when its request is destroyed.
    EXPECT_EQ(TestEngine.GetHttp().ActiveCount(), 0);
    EXPECT_EQ(server.Requests().size(), std::size(cases));
}

// RTLD_NOLOAD gives a handle only when the library is already in the process and does not load it.
// The handle counts as one more reference, so it is closed again; otherwise the probe itself would
// keep libcurl open.
bool IsLibcurlOpen()
{
    void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
    if (handle)
    {
        dlclose(handle);
    }
    return handle != nullptr;
}

TEST_F(HttpRequestTest, LibcurlIsOpenedByTheFirstRequestNotBefore)
{
    // ctest runs each test in a process of its own; in one run of the whole program an
    // earlier test has opened it already.
    if (IsLibcurlOpen())
    {
        GTEST_SKIP() << "an earlier test of this process opened libcurl";
    }
    test::LocalHttpServer server;
    AddAnswers(server.Routes());
    server.Start();
    // Asking for the client, running frames and building a request must all leave the library
    // closed; Send is what opens it.
    TestEngine.GetHttp();
    TestEngine.RunFrames(2, 1.0f / 60.0f);
    HttpRequest request = HttpRequest::Get(server.Url("/ok"));
    EXPECT_FALSE(IsLibcurlOpen());
    request.Send();
    EXPECT_TRUE(IsLibcurlOpen());
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request.GetResult(), HttpResult::Success) << request.GetError();
}

INSTANTIATE_TEST_SUITE_P(Schemes, HttpAnswerTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& scheme) { return scheme.param ? "Https" : "Http"; });

TEST_F(HttpRequestTest, HeadersAndBodyBytesArriveAsSent)
{
    test::LocalHttpServer server;
    server.Routes().Post("/echo", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("taken", "text/plain");
    });
    server.Routes().Get("/page", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("a page body", "text/plain");
    });
    server.Start();

    // The length is given because the bytes begin with a NUL, where a plain C string would end: 3
    // raw bytes, 7 of JSON, 4 of line breaks and 3 letters make 17.
    const std::string bytes("\0\x01\xff{\"a\":1}\r\n\r\nend", 17);
    HttpRequest raw = HttpRequest::Post(server.Url("/echo"), bytes);
    raw.SetHeader("X-Token", "first");
    raw.SetHeader("x-token", "second"); // replaces: one header of that name goes out
    raw.SetHeader("Content-Type", "application/octet-stream");
    HttpRequest form = HttpRequest::PostEmptyForm(server.Url("/echo"));
    HttpRequest get = HttpRequest::Get(server.Url("/page"));
    get.SetHeader("api-version", "2.1");
    // httplib answers HEAD through the handler for GET, so no route of its own is needed. The body
    // must stay empty although GET receives one from the same page.
    HttpRequest head = HttpRequest::Head(server.Url("/page"));
    for (HttpRequest* request : {&raw, &form, &get, &head})
    {
        request->Send();
    }
    ASSERT_TRUE(Finish({&raw, &form, &get, &head}));
    for (HttpRequest* request : {&raw, &form, &get, &head})
    {
        EXPECT_EQ(request->GetResult(), HttpResult::Success) << request->GetUrl() << ": " << request->GetError();
        EXPECT_EQ(request->GetStatusCode(), 200);
    }
    EXPECT_EQ(raw.GetBody(), "taken");
    EXPECT_EQ(get.GetBody(), "a page body");
    EXPECT_EQ(head.GetBody(), "");

    const std::vector<test::RecordedRequest> seen = server.Requests();
    ASSERT_EQ(seen.size(), 4u);
    // The four requests run side by side, so their order of arrival is open and each is looked up
    // by method. The two POSTs are told apart by their body: with bWithBody true, an empty body
    // does not match. For other methods the flag has no effect.
    auto find = [&](const std::string& method, bool bWithBody) -> const test::RecordedRequest* {
        for (const test::RecordedRequest& r : seen)
        {
            if (r.Method == method && (method != "POST" || r.Body.empty() != bWithBody))
            {
                return &r;
            }
        }
        return nullptr;
    };
    const test::RecordedRequest* rawSeen = find("POST", true);
    ASSERT_NE(rawSeen, nullptr);
    EXPECT_EQ(rawSeen->Body, bytes);
    EXPECT_EQ(rawSeen->Headers.count("X-Token"), 1u);
    EXPECT_EQ(rawSeen->Headers.find("X-Token")->second, "second");
    EXPECT_EQ(rawSeen->Headers.find("Content-Type")->second, "application/octet-stream");
    EXPECT_EQ(rawSeen->Headers.count("Expect"), 0u);

    const test::RecordedRequest* formSeen = find("POST", false);
    ASSERT_NE(formSeen, nullptr);
    EXPECT_EQ(formSeen->Body, "");
    // libcurl by default gives a POST body a form content type, so its absence here is a rule to
    // keep. The length of 0 is still sent, which tells the server that no body follows.
    EXPECT_EQ(formSeen->Headers.count("Content-Type"), 0u);
    EXPECT_EQ(formSeen->Headers.find("Content-Length")->second, "0");

    const test::RecordedRequest* getSeen = find("GET", false);
    ASSERT_NE(getSeen, nullptr);
    EXPECT_EQ(getSeen->Path, "/page");
    EXPECT_EQ(getSeen->Headers.find("api-version")->second, "2.1");
    EXPECT_NE(find("HEAD", false), nullptr);
}

TEST_F(HttpRequestTest, RefusedAndSilentServersEndAsConnectionErrors)
{
    test::RefusedPort refused;
    test::SilentServer silent;
    HttpRequest toRefused = HttpRequest::Get("http://127.0.0.1:" + std::to_string(refused.Port()) + "/");
    HttpRequest toSilent = HttpRequest::Get("http://127.0.0.1:" + std::to_string(silent.Port()) + "/");
    // Here the server never answers the TLS handshake, so the time-out strikes before any HTTP is
    // exchanged.
    HttpRequest toSilentSecure = HttpRequest::Get("https://127.0.0.1:" + std::to_string(silent.Port()) + "/");
    for (HttpRequest* request : {&toRefused, &toSilent, &toSilentSecure})
    {
        request->SetTimeout(1);
        request->Send();
    }
    // The clock starts after the requests are sent, so a little of their one second may already be
    // gone; the lower bound below is therefore slightly under 1.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(Finish({&toRefused, &toSilent, &toSilentSecure}));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    for (HttpRequest* request : {&toRefused, &toSilent, &toSilentSecure})
    {
        EXPECT_EQ(request->GetResult(), HttpResult::ConnectionError) << request->GetUrl();
        EXPECT_EQ(request->GetStatusCode(), 0);
        EXPECT_FALSE(request->GetError().empty());
    }
    EXPECT_NE(toSilent.GetError().find("timed out"), std::string::npos) << toSilent.GetError();
    EXPECT_NE(toSilentSecure.GetError().find("timed out"), std::string::npos) << toSilentSecure.GetError();
    // The time-out is curl's own: the silent server never makes the request end early or late.
    EXPECT_GE(seconds, 0.95);
    // Two time-outs run one after the other would take about 2 seconds, so this bound also shows
    // that the requests wait side by side.
    EXPECT_LT(seconds, 1.5);
}

TEST_F(HttpRequestTest, ConnectionResetMidAnswerIsAConnectionErrorKeepingWhatArrived)
{
    // Promises 100 bytes and delivers 10, so the answer cannot be complete when the connection
    // breaks.
    test::ResettingServer server("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nfirst part");
    HttpRequest request = HttpRequest::Get("http://127.0.0.1:" + std::to_string(server.Port()) + "/");
    request.SetTimeout(5);
    request.Send();
    // The reset must come after the first bytes have reached the request, or there would be
    // nothing to keep. IsDone ends the wait if the request fails early, which the next check
    // reports.
    test::PumpFramesUntil(TestEngine, [&] { return request.GetBody() == "first part" || request.IsDone(); });
    EXPECT_FALSE(request.IsDone());
    server.Reset();
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request.GetResult(), HttpResult::ConnectionError) << request.GetError();
    // A status of 200 does not mean success: it came with the headers, before the break. Callers
    // have to look at the result first.
    EXPECT_EQ(request.GetStatusCode(), 200);
    EXPECT_EQ(request.GetBody(), "first part");
}

TEST_F(HttpRequestTest, CertificateOfAnUnknownAuthorityIsRefusedBeforeAnythingIsSent)
{
    test::TestAuthority stranger("Stranger");
    test::LocalHttpServer server(stranger);
    AddAnswers(server.Routes());
    server.Start();

    HttpRequest request = HttpRequest::Get(server.Url("/ok"));
    request.SetHeader("Authorization", "Bearer must-not-leak");
    request.Send();
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request.GetResult(), HttpResult::ConnectionError);
    EXPECT_EQ(request.GetStatusCode(), 0);
    EXPECT_EQ(request.GetBody(), "");
    // The certificate is checked in the TLS handshake, before the request line and headers go out,
    // so the server has nothing to record.
    EXPECT_TRUE(server.Requests().empty());

    // Our own authority's server is refused too once only the system store is trusted.
    HttpClient::SetExtraCaFileForTests("");
    test::LocalHttpServer ours(test::SharedAuthority());
    AddAnswers(ours.Routes());
    ours.Start();
    HttpRequest untrusted = HttpRequest::Get(ours.Url("/ok"));
    untrusted.Send();
    ASSERT_TRUE(Finish(untrusted));
    EXPECT_EQ(untrusted.GetResult(), HttpResult::ConnectionError);
    EXPECT_TRUE(ours.Requests().empty());
}

TEST_F(HttpRequestTest, RedirectsAreFollowedWithoutLeavingHttps)
{
    test::LocalHttpServer plain;
    AddAnswers(plain.Routes());
    plain.Start();
    test::LocalHttpServer secure(test::SharedAuthority());
    AddAnswers(secure.Routes());
    secure.Routes().Get("/moved", [](const httplib::Request&, httplib::Response& response) {
        response.set_redirect("/ok");
    });
    const std::string downgrade = plain.Url("/ok");
    secure.Routes().Get("/downgrade", [downgrade](const httplib::Request&, httplib::Response& response) {
        response.set_redirect(downgrade);
    });
    secure.Start();

    HttpRequest moved = HttpRequest::Get(secure.Url("/moved"));
    HttpRequest downgraded = HttpRequest::Get(secure.Url("/downgrade"));
    moved.Send();
    downgraded.Send();
    ASSERT_TRUE(Finish({&moved, &downgraded}));
    EXPECT_EQ(moved.GetResult(), HttpResult::Success);
    EXPECT_EQ(moved.GetBody(), "hello, tessel");
    // The redirect to plain HTTP ends the request as an error. The plain server has an /ok route
    // and would have answered, so its empty record shows that it was not asked.
    EXPECT_EQ(downgraded.GetResult(), HttpResult::OtherError);
    EXPECT_TRUE(plain.Requests().empty());
}

TEST_F(HttpRequestTest, RequestsThatCannotBeMadeEndAsOtherErrorsWithNothingSent)
{
    test::LocalHttpServer server;
    AddAnswers(server.Routes());
    server.Start();
    HttpRequest injected = HttpRequest::Get(server.Url("/ok"));
    // The line break in the value would start a second header, so the request is refused as a
    // whole rather than sent with part of the value.
    injected.SetHeader("Authorization", "Bearer x\r\nX-Injected: 1");
    std::vector<HttpRequest> requests;
    requests.push_back(std::move(injected));
    // The port belongs to a running server, so it is the scheme that is refused, not the
    // connection.
    requests.push_back(HttpRequest::Get("ftp://127.0.0.1:" + std::to_string(server.Port()) + "/ok"));
    requests.push_back(HttpRequest::Get("file:///etc/hostname"));
    // The bracket opens an IPv6 host and is never closed, so the address cannot be parsed.
    requests.push_back(HttpRequest::Get("http://[127.0.0.1/ok"));
    std::vector<HttpRequest*> pending;
    for (HttpRequest& request : requests)
    {
        request.Send();
        pending.push_back(&request);
    }
    ASSERT_TRUE(Finish(pending));
    for (const HttpRequest& request : requests)
    {
        EXPECT_EQ(request.GetResult(), HttpResult::OtherError) << request.GetUrl();
        EXPECT_FALSE(request.GetError().empty());
        EXPECT_EQ(request.GetBody(), "");
    }
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(TestEngine.GetHttp().ActiveCount(), 0);
}

namespace
{
struct Fetcher : Component
{
    std::vector<std::string> Seen;
    // The address is taken by value because the routine goes on after the caller's argument may be
    // gone. The request is a local of the coroutine, so it is destroyed with the coroutine's
    // frame, whether the routine finishes or is cut short.
    Routine Fetch(std::string url)
    {
        HttpRequest request = HttpRequest::Get(std::move(url));
        request.SetTimeout(5);
        request.Send();
        Seen.push_back("sent");
        co_await request.Completion();
        Seen.push_back(std::string(ToString(request.GetResult())) + ":" + request.GetBody());
    }
};
} // namespace

TEST_F(HttpRequestTest, ARoutineWaitsForItsRequestAndReleasesItOnEveryWayOut)
{
    test::LocalHttpServer server;
    AddAnswers(server.Routes());
    server.Start();
    test::SilentServer silent;
    const std::string silentUrl = "http://127.0.0.1:" + std::to_string(silent.Port()) + "/";
    SceneObject& object = TestEngine.CreateObject("Fetcher");
    Fetcher& fetcher = *object.AddComponent<Fetcher>();
    HttpClient& http = TestEngine.GetHttp();

    // Completion: the routine resumes on a later frame with the answer, and the transfer is gone.
    const RoutineHandle done = fetcher.StartRoutine(fetcher.Fetch(server.Url("/ok")));
    // The routine runs up to its co_await inside StartRoutine, so the request is out before any
    // frame.
    EXPECT_EQ(fetcher.Seen, std::vector<std::string>{"sent"});
    EXPECT_EQ(http.ActiveCount(), 1);
    test::PumpFramesUntil(TestEngine, [&] { return !done.IsRunning(); });
    EXPECT_EQ(fetcher.Seen, (std::vector<std::string>{"sent", "success:hello, tessel"}));
    EXPECT_EQ(http.ActiveCount(), 0);

    // A frame does not wait for a transfer: after frames, a silent server's request is still out.
    const RoutineHandle stopped = fetcher.StartRoutine(fetcher.Fetch(silentUrl));
    TestEngine.RunFrames(3, 1.0f / 60.0f);
    EXPECT_TRUE(stopped.IsRunning());
    EXPECT_EQ(http.ActiveCount(), 1);
    // Stopped: the request goes with the routine.
    fetcher.StopRoutine(stopped);
    // No frame runs between the stop and this check: the transfer must be dropped at once.
    EXPECT_EQ(http.ActiveCount(), 0);

    // Its object destroyed.
    fetcher.StartRoutine(fetcher.Fetch(silentUrl));
    fetcher.StartRoutine(fetcher.Fetch(silentUrl));
    EXPECT_EQ(http.ActiveCount(), 2);
    // Both routines belong to the one component. From here on object and fetcher refer to
    // something destroyed and must not be used.
    TestEngine.DestroyImmediate(object);
    EXPECT_EQ(http.ActiveCount(), 0);

    // A request that simply goes out of scope.
    {
        HttpRequest dropped = HttpRequest::Get(silentUrl);
        dropped.Send();
        EXPECT_EQ(http.ActiveCount(), 1);
    }
    EXPECT_EQ(http.ActiveCount(), 0);
    TestEngine.RunFrames(2, 1.0f / 60.0f);
}

// Does without the fixture because the engine has to be destroyed halfway while the request lives
// on. The request must count as done from that moment, since no later frame could finish it.
TEST(HttpClientShutdown, ARequestOutlivingItsEngineEndsAsCancelled)
{
    test::SilentServer silent;
    auto engine = std::make_unique<Engine>();
    HttpRequest request = HttpRequest::Get("http://127.0.0.1:" + std::to_string(silent.Port()) + "/");
    request.Send();
    engine->RunFrames(2, 1.0f / 60.0f);
    EXPECT_FALSE(request.IsDone());
    engine.reset();
    EXPECT_TRUE(request.IsDone());
    EXPECT_EQ(request.GetResult(), HttpResult::OtherError);
    EXPECT_EQ(request.GetError(), "The request was cancelled: the engine shut down");
}
