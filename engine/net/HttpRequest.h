#pragma once
// One HTTP request: HEAD, GET or POST (a raw body, or an empty form), with request headers
// and a time-out, sent through the current engine's HttpClient. The transfer runs without
// blocking; the engine moves it on once per frame and a routine waits for it:
//
//   HttpRequest request = HttpRequest::Get(url);
//   request.SetTimeout(3);
//   request.Send();
//   co_await request.Completion();
//   if (request.GetResult() == HttpResult::Success) { Use(request.GetBody()); }
//
// The request owns its transfer: destroying it (the routine that holds it ends, is stopped,
// or its object is destroyed) cancels an unfinished transfer and frees every curl resource.
// A finished request holds only its results. Certificates are always verified.
#include "engine/routine/Routine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tessel
{
namespace detail
{
struct HttpTransfer;
}

enum class HttpMethod : std::uint8_t
{
    Head,
    Get,
    Post,
};

// How a request ended.
enum class HttpResult : std::uint8_t
{
    // Not sent yet, or not finished.
    InProgress,
    // An answer with a status below 400.
    Success,
    // No answer could be had: no route, refused, the name not resolved, the secure channel not
    // set up (an untrusted certificate too), the time-out, or the connection lost mid-answer.
    ConnectionError,
    // An answer with an HTTP error status (400 and up); its body is kept.
    ProtocolError,
    // Anything else: a malformed address or scheme, out of memory, the engine shut down.
    OtherError,
};

const char* ToString(HttpResult result);

class HttpRequest
{
public:
    static HttpRequest Head(std::string url);
    static HttpRequest Get(std::string url);
    // Sends `body` as it is; no Content-Type unless one is set.
    static HttpRequest Post(std::string url, std::string body);
    // A POST of an empty form: no body and no Content-Type.
    static HttpRequest PostEmptyForm(std::string url);

    HttpRequest(HttpRequest&& other) noexcept;
    HttpRequest& operator=(HttpRequest&& other) noexcept;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    ~HttpRequest();

    // Adds a request header, replacing an earlier one of the same name (names compare
    // without case). Before Send only.
    void SetHeader(std::string_view name, std::string_view value);
    // Whole seconds for connecting and the entire transfer; 0 (the default) waits for ever.
    // Before Send only.
    void SetTimeout(int seconds);
    int GetTimeout() const;

    // Starts the transfer on the current engine's HttpClient; a request is sent once.
    void Send();
    // A routine wait that resumes in the routine phase of the first later frame in which the
    // request has ended (the engine polls the network at the start of each frame).
    RoutineWait Completion() const;

    bool IsSent() const;
    bool IsDone() const;
    HttpResult GetResult() const;
    // What went wrong, for the log: curl's message, or the answer's status line for an
    // HTTP error status; empty on success.
    const std::string& GetError() const;
    // The answer's HTTP status code; 0 while none arrived.
    std::int64_t GetStatusCode() const;
    // The answer's body bytes as they arrived (what was received before a failure).
    const std::string& GetBody() const;

    HttpMethod GetMethod() const;
    const std::string& GetUrl() const;

private:
    HttpRequest(HttpMethod method, std::string url);

    std::shared_ptr<detail::HttpTransfer> Transfer;
};
} // namespace tessel
