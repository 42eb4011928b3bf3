/*
 * Gives callers a move-only handle on one transfer, whose state is shared with the client that
 * runs it. Settings are written into the transfer before Send hands it to the engine's client, and
 * the getters read the results the client leaves there. A non-null Client means the transfer is in
 * flight, which is when destruction or move assignment must cancel it. A moved-from request has no
 * transfer, so it may only be destroyed or assigned to.
 */
#include "engine/net/HttpRequest.h"

#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"
#ifndef __EMSCRIPTEN__
#include "engine/net/CurlLibrary.h"
#endif
#include "engine/net/HttpTransfer.h"

#include <cassert>
#include <strings.h>

namespace tessel
{
// The easy handle goes first because it refers to the header list, which curl does not copy.
// Clearing both pointers makes a second call harmless.
void detail::HttpTransfer::ReleaseCurl()
{
#ifndef __EMSCRIPTEN__
    // Handles exist only once the library is open.
    if (Easy)
    {
        CurlLibrary::Get()->EasyCleanup(Easy);
        Easy = nullptr;
    }
    if (HeaderList)
    {
        CurlLibrary::Get()->SlistFreeAll(HeaderList);
        HeaderList = nullptr;
    }
#endif
}

const char* ToString(HttpResult result)
{
    switch (result)
    {
    case HttpResult::InProgress: return "in progress";
    case HttpResult::Success: return "success";
    case HttpResult::ConnectionError: return "connection error";
    case HttpResult::ProtocolError: return "protocol error";
    case HttpResult::OtherError: return "other error";
    }
    return "unknown";
}

HttpRequest::HttpRequest(HttpMethod method, std::string url) : Transfer(std::make_shared<detail::HttpTransfer>())
{
    Transfer->Method = method;
    Transfer->Url = std::move(url);
}

HttpRequest HttpRequest::Head(std::string url) { return HttpRequest(HttpMethod::Head, std::move(url)); }

HttpRequest HttpRequest::Get(std::string url) { return HttpRequest(HttpMethod::Get, std::move(url)); }

HttpRequest HttpRequest::Post(std::string url, std::string body)
{
    HttpRequest request(HttpMethod::Post, std::move(url));
    request.Transfer->RequestBody = std::move(body);
    return request;
}

HttpRequest HttpRequest::PostEmptyForm(std::string url) { return HttpRequest(HttpMethod::Post, std::move(url)); }

HttpRequest::HttpRequest(HttpRequest&& other) noexcept = default;

// The transfer held so far is cancelled before it is replaced, as nobody could reach its result
// any more. Without the self check, assigning a request to itself would cancel it.
HttpRequest& HttpRequest::operator=(HttpRequest&& other) noexcept
{
    if (this != &other)
    {
        if (Transfer && Transfer->Client)
        {
            Transfer->Client->Cancel(*Transfer);
        }
        Transfer = std::move(other.Transfer);
    }
    return *this;
}

HttpRequest::~HttpRequest()
{
    if (Transfer && Transfer->Client)
    {
        Transfer->Client->Cancel(*Transfer);
    }
}

// Setting "Accept" and then "accept" leaves one header with the first spelling and the second
// value. The text is not checked here; the client refuses bad names and values when the request is
// sent.
void HttpRequest::SetHeader(std::string_view name, std::string_view value)
{
    assert(Transfer && !Transfer->bSent && "headers are set before sending");
    for (auto& header : Transfer->RequestHeaders)
    {
        if (header.first.size() == name.size() && strncasecmp(header.first.data(), name.data(), name.size()) == 0)
        {
            header.second = value;
            return;
        }
    }
    Transfer->RequestHeaders.emplace_back(std::string(name), std::string(value));
}

void HttpRequest::SetTimeout(int seconds)
{
    assert(Transfer && !Transfer->bSent && "the time-out is set before sending");
    assert(seconds >= 0);
    // Where asserts are compiled out, a negative time-out becomes 0, meaning none is set.
    Transfer->TimeoutSeconds = seconds > 0 ? seconds : 0;
}

int HttpRequest::GetTimeout() const { return Transfer->TimeoutSeconds; }

void HttpRequest::Send()
{
    assert(Transfer && !Transfer->bSent && "a request is sent once");
    Engine::Current().GetHttp().Start(Transfer);
}

// The wait holds only a weak reference, so it does not prolong the transfer's life. A transfer
// that is gone counts as ended, or the routine would wait for ever.
RoutineWait HttpRequest::Completion() const
{
    std::weak_ptr<detail::HttpTransfer> watched = Transfer;
    return WaitUntil([watched] {
        const std::shared_ptr<detail::HttpTransfer> transfer = watched.lock();
        return !transfer || transfer->IsDone();
    });
}

bool HttpRequest::IsSent() const { return Transfer->bSent; }

bool HttpRequest::IsDone() const { return Transfer->IsDone(); }

HttpResult HttpRequest::GetResult() const { return Transfer->Result; }

const std::string& HttpRequest::GetError() const { return Transfer->Error; }

std::int64_t HttpRequest::GetStatusCode() const { return Transfer->StatusCode; }

const std::string& HttpRequest::GetBody() const { return Transfer->ResponseBody; }

HttpMethod HttpRequest::GetMethod() const { return Transfer->Method; }

const std::string& HttpRequest::GetUrl() const { return Transfer->Url; }
} // namespace tessel
