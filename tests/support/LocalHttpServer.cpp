#include "LocalHttpServer.h"

#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>

namespace tessel::test
{
namespace
{
// A TCP socket bound to 127.0.0.1 on a free port; listening when asked.
int BindLoopback(bool bListen, int& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    EXPECT_GE(fd, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    if (bListen)
    {
        EXPECT_EQ(::listen(fd, 8), 0);
    }
    socklen_t length = sizeof(address);
    EXPECT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
    port = ntohs(address.sin_port);
    return fd;
}
} // namespace

LocalHttpServer::LocalHttpServer() : Server(std::make_unique<httplib::Server>()) {}

LocalHttpServer::LocalHttpServer(const TestAuthority& authority)
    : Server(std::make_unique<httplib::SSLServer>(authority.ServerCertificate(), authority.ServerKey())), bHttps(true)
{
    EXPECT_TRUE(Server->is_valid());
}

LocalHttpServer::~LocalHttpServer()
{
    if (Thread.joinable())
    {
        // stop() only acts on a running accept loop: wait for the thread to have begun it.
        while (!Server->is_running())
        {
            std::this_thread::yield();
        }
        Server->stop();
        Thread.join();
    }
}

void LocalHttpServer::Start()
{
    // Two workers are plenty, and one request per connection: no worker lingers on a
    // kept-alive connection when the server stops.
    Server->new_task_queue = [] { return new httplib::ThreadPool(2); };
    Server->set_keep_alive_max_count(1);
    Server->set_read_timeout(5, 0);
    Server->set_write_timeout(5, 0);
    // Recorded before the answer goes out (the logger runs after it): a client that has its
    // answer finds its request recorded.
    Server->set_post_routing_handler([this](const httplib::Request& request, httplib::Response&) {
        std::lock_guard<std::mutex> guard(Lock);
        Recorded.push_back({request.method, request.path, request.body, request.headers});
    });
    BoundPort = Server->bind_to_any_port("127.0.0.1");
    ASSERT_GT(BoundPort, 0);
    // The socket listens already: connections made before the loop runs wait in its backlog.
    Thread = std::thread([this] { Server->listen_after_bind(); });
}

std::string LocalHttpServer::Url(const std::string& path) const
{
    return std::string(bHttps ? "https" : "http") + "://127.0.0.1:" + std::to_string(BoundPort) + path;
}

std::vector<RecordedRequest> LocalHttpServer::Requests() const
{
    std::lock_guard<std::mutex> guard(Lock);
    return Recorded;
}

SilentServer::SilentServer() { Socket = BindLoopback(true, BoundPort); }

SilentServer::~SilentServer() { ::close(Socket); }

RefusedPort::RefusedPort() { Socket = BindLoopback(false, BoundPort); }

RefusedPort::~RefusedPort() { ::close(Socket); }

ResettingServer::ResettingServer(std::string answer)
{
    Socket = BindLoopback(true, BoundPort);
    Thread = std::thread([this, answer = std::move(answer)] {
        const int connection = ::accept(Socket, nullptr, nullptr);
        if (connection < 0)
        {
            return;
        }
        // Bounded: a client that never finishes its request is given up after 5 s.
        timeval limit{5, 0};
        ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
        std::string head;
        char buffer[4096];
        while (head.find("\r\n\r\n") == std::string::npos)
        {
            const ssize_t got = ::recv(connection, buffer, sizeof(buffer), 0);
            if (got <= 0)
            {
                break;
            }
            head.append(buffer, static_cast<std::size_t>(got));
        }
        ::send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
        {
            std::unique_lock<std::mutex> guard(Lock);
            Told.wait(guard, [this] { return bReset; });
        }
        // A zero linger time makes close send a reset instead of an orderly end.
        linger reset{1, 0};
        ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &reset, sizeof(reset));
        ::close(connection);
    });
}

void ResettingServer::Reset()
{
    {
        std::lock_guard<std::mutex> guard(Lock);
        bReset = true;
    }
    Told.notify_all();
}

ResettingServer::~ResettingServer()
{
    Reset();
    // Unblocks an accept that never got its client.
    ::shutdown(Socket, SHUT_RDWR);
    Thread.join();
    ::close(Socket);
}

ScopedTestCa::ScopedTestCa(const std::filesystem::path& caFile) { HttpClient::SetExtraCaFileForTests(caFile.string()); }

ScopedTestCa::~ScopedTestCa() { HttpClient::SetExtraCaFileForTests(""); }

int PumpFramesUntil(Engine& engine, const std::function<bool()>& done, int maxFrames, double maxSeconds)
{
    const auto start = std::chrono::steady_clock::now();
    int frames = 0;
    while (!done() && frames < maxFrames &&
           std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < maxSeconds)
    {
        engine.GetHttp().WaitForNetwork(50);
        engine.Step(1.0f / 60.0f);
        ++frames;
    }
    return frames;
}
} // namespace tessel::test
