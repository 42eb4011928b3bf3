#pragma once
// Servers for network tests, all on 127.0.0.1 and all started by the test:
//   LocalHttpServer  a real HTTP server, or HTTPS with a TestAuthority's certificate, that
//                    records every request it answers (method, path, headers, body bytes);
//   SilentServer     accepts connections (the kernel's backlog) and never answers;
//   RefusedPort      a port bound without listening, so a connection is refused;
//   ResettingServer  answers one request with the given bytes, then resets the connection
//                    when told to (or when it goes).
// PumpFramesUntil steps an engine while its HTTP facility waits on the network (never a
// sleep), bounded in frames and wall time.
#include "TestAuthority.h"

#include <httplib.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tessel
{
class Engine;
}

namespace tessel::test
{
struct RecordedRequest
{
    std::string Method;
    std::string Path;
    std::string Body;
    httplib::Headers Headers; // names compare without case
};

class LocalHttpServer
{
public:
    // Plain HTTP.
    LocalHttpServer();
    // HTTPS with `authority`'s server certificate (kept by the server).
    explicit LocalHttpServer(const TestAuthority& authority);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // Handlers are added here before Start.
    httplib::Server& Routes() { return *Server; }
    // Binds to a free port of 127.0.0.1 and serves on a thread of its own.
    void Start();
    int Port() const { return BoundPort; }
    // "http://127.0.0.1:PORT" or "https://..." followed by `path`.
    std::string Url(const std::string& path) const;
    std::vector<RecordedRequest> Requests() const;

private:
    std::unique_ptr<httplib::Server> Server;
    bool bHttps = false;
    int BoundPort = -1;
    std::thread Thread;
    mutable std::mutex Lock;
    std::vector<RecordedRequest> Recorded;
};

class SilentServer
{
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    int Port() const { return BoundPort; }

private:
    int Socket = -1;
    int BoundPort = -1;
};

class RefusedPort
{
public:
    RefusedPort();
    ~RefusedPort();
    RefusedPort(const RefusedPort&) = delete;
    RefusedPort& operator=(const RefusedPort&) = delete;
    int Port() const { return BoundPort; }

private:
    int Socket = -1;
    int BoundPort = -1;
};

class ResettingServer
{
public:
    // Reads one request's head and writes `answer`; Reset then closes the connection with a
    // reset (RST), so that the client has read the answer's bytes before the connection goes.
    explicit ResettingServer(std::string answer);
    ~ResettingServer();
    ResettingServer(const ResettingServer&) = delete;
    ResettingServer& operator=(const ResettingServer&) = delete;
    int Port() const { return BoundPort; }
    void Reset();

private:
    int Socket = -1;
    int BoundPort = -1;
    std::thread Thread;
    std::mutex Lock;
    std::condition_variable Told;
    bool bReset = false;
};

// Trusts `caFile` (besides the system store) in HttpClient for its lifetime.
struct ScopedTestCa
{
    explicit ScopedTestCa(const std::filesystem::path& caFile);
    ~ScopedTestCa();
    ScopedTestCa(const ScopedTestCa&) = delete;
    ScopedTestCa& operator=(const ScopedTestCa&) = delete;
};

// Steps `engine` (frames of 1/60 s) until `done` holds, letting its HTTP facility wait for
// network activity between frames; gives up after `maxFrames` frames or `maxSeconds` of
// wall time. The frames stepped.
int PumpFramesUntil(Engine& engine, const std::function<bool()>& done, int maxFrames = 20000, double maxSeconds = 10.0);
} // namespace tessel::test
