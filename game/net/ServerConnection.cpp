/*
 * Sends GET and POST requests to the server chosen by ServerType and checks connectivity with a
 * separate ping. Both request routines pass through Send, which fetches a token when one is
 * wanted, sets the headers and timeout, and leaves the waiting and reporting to SendAndReport.
 * Results go to a callback or into a shared ResponseData. Token and TokenEndTime are kept together
 * by SaveToken, which reads the expiry out of the token's own payload.
 */
#include "game/net/ServerConnection.h"

#include "engine/core/BuildSettings.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/net/HttpRequest.h"
#include "game/framework/Base64.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <ctime>

namespace tessel::game
{
namespace
{
// One value for the whole process; while it is empty, ConnectivityCheckUrl uses the build setting.
std::string& ConnectivityCheckOverride()
{
    static std::string url;
    return url;
}

// Seconds from 1970-01-01 00:00:00 UTC to 0001-01-01 and to 9999-12-31 23:59:59, the ends
// of DateTime's calendar.
constexpr std::int64_t FirstUnixSecond = -62135596800;
constexpr std::int64_t LastUnixSecond = 253402300799;

// The local date and time of a moment given in seconds since 1970 UTC, clamped to the calendar.
DateTime LocalTimeOfUnixSeconds(std::int64_t seconds)
{
    // The seconds come from a token and can be any 64-bit number, so they are limited before any
    // date arithmetic.
    const std::int64_t clamped = std::clamp(seconds, FirstUnixSecond, LastUnixSecond);
    const DateTime utc = DateTime{1970, 1, 1, 0, 0, 0}.AddSeconds(clamped);
    const std::time_t moment = static_cast<std::time_t>(clamped);
    std::tm local{};
    // The offset is the one in force at that moment, not now, so daylight saving is respected. If
    // the conversion fails, the result stays in UTC.
    const long offset = localtime_r(&moment, &local) != nullptr ? local.tm_gmtoff : 0;
    return utc.AddSeconds(offset);
}

// The payload of a JSON Web Token: its second "."-separated segment, Base64url without
// padding, holding a JSON object. Nothing when any of that does not hold.
std::optional<TokenPayload> DecodePayload(std::string_view token)
{
    const std::size_t firstDot = token.find('.');
    if (firstDot == token.npos)
    {
        return std::nullopt;
    }
    const std::size_t secondDot = token.find('.', firstDot + 1);
    // Without a second dot the segment runs to the end of the token.
    std::string segment(token.substr(firstDot + 1, secondDot == token.npos ? token.npos : secondDot - firstDot - 1));
    const std::size_t length = segment.size();
    // Restores the padding: a segment of L characters decodes as L + (3 L mod 4).
    const std::size_t paddedLength = length + (3 * length) % 4;
    for (char& c : segment)
    {
        // To the standard alphabet; its own "+" and "/" have no place in Base64url.
        if (c == '+' || c == '/' || c == '=')
        {
            return std::nullopt;
        }
        c = c == '-' ? '+' : c == '_' ? '/' : c;
    }
    // Segments of 6, 7 and 8 characters get two, one and no "=".
    segment.append(paddedLength - length, '=');
    const std::optional<std::vector<std::uint8_t>> bytes = Base64::Decode(segment);
    if (!bytes || bytes->empty())
    {
        return std::nullopt;
    }
    // The last argument turns exceptions off: malformed JSON gives a discarded value, which the
    // object test below rejects.
    const nlohmann::json payload = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (!payload.is_object())
    {
        return std::nullopt;
    }
    const auto exp = payload.find("exp");
    // The expiry must be a whole number. The unsigned check keeps values above the signed maximum
    // from turning negative in the conversion below.
    if (exp == payload.end() || !exp->is_number_integer() ||
        (exp->is_number_unsigned() && exp->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)))
    {
        return std::nullopt;
    }
    return TokenPayload{exp->get<std::int64_t>()};
}

// Sends `request`, waits for it and reports its result as both request routines do.
Routine SendAndReport(HttpRequest request, std::string uri, const char* failurePrefix, RequestResultCallback callback,
                      std::shared_ptr<ResponseData> responseData)
{
    // The request and strings are held by value in the coroutine, so they stay alive while it is
    // suspended.
    request.Send();
    co_await request.Completion();
    if (responseData)
    {
        // Stored for every result, even when a callback receives the body.
        responseData->StatusCode = request.GetStatusCode();
    }
    switch (request.GetResult())
    {
    case HttpResult::ConnectionError:
        Log::Warning("Can't connect to the server: Error: " + request.GetError() + " uri = " + uri);
        // The callback takes precedence: when both are given, responseData gets the status code
        // but neither the error flag nor the body.
        if (callback)
        {
            callback(std::nullopt);
        }
        else if (responseData)
        {
            responseData->IsNetworkError = true;
        }
        break;
    case HttpResult::Success:
        if (callback)
        {
            callback(request.GetBody());
        }
        else if (responseData)
        {
            responseData->Data = request.GetBody();
        }
        break;
    case HttpResult::InProgress:
    case HttpResult::ProtocolError:
    // These outcomes are logged without invoking the callback; responseData carries only the
    // status code.
    case HttpResult::OtherError: Log::Warning(failurePrefix + request.GetError()); break;
    }
}
} // namespace

// An empty body counts as nothing received, even after a successful request.
bool ResponseData::DataReceived() const { return !IsNetworkError && Data && !Data->empty(); }

std::string ResponseData::ToString() const
{
    return std::string("IsNetworkError: ") + (IsNetworkError ? "True" : "False") + ", Data: " + Data.value_or("");
}

ServerConnection::ServerConnection()
    : LOCAL_SERVER_URL(BuildSettings::Get("LocalServerUrl")),
      DEVELOPMENT_SERVER_URL(BuildSettings::Get("DevelopmentServerUrl")),
      RELEASE_SERVER_URL(BuildSettings::Get("ReleaseServerUrl"))
{
}

// Evaluated for each request, so a change of ServerType applies to requests started afterwards.
std::string ServerConnection::SERVER_URL() const
{
    switch (ServerType)
    {
    case EServerType::LOCAL: return LOCAL_SERVER_URL;
    case EServerType::DEVELOPMENT: return DEVELOPMENT_SERVER_URL;
    case EServerType::RELEASE: return RELEASE_SERVER_URL;
    // Offline has no address; the request routines return before asking for one.
    case EServerType::OFFLINE: break;
    }
    return {};
}

Routine ServerConnection::GetRequest(std::string uri, std::string ApiVersion, bool sendToken,
                                     RequestResultCallback callback, std::shared_ptr<ResponseData> responseData)
{
    if (ServerType == EServerType::OFFLINE)
    {
        // Offline, the routine finishes without calling the callback or touching responseData, so
        // a caller can't wait for either.
        co_return;
    }
    co_await Send(HttpRequest::Get(SERVER_URL() + uri), sendToken, std::move(uri), std::move(ApiVersion),
                  "Get request error. Error: ", std::move(callback), std::move(responseData));
}

Routine ServerConnection::PostRequest(std::string uri, std::string ApiVersion, std::optional<std::string> json,
                                      bool sendToken, RequestResultCallback callback,
                                      std::shared_ptr<ResponseData> responseData)
{
    if (ServerType == EServerType::OFFLINE)
    {
        co_return;
    }
    // Built as a separate statement so that uri is read before it is moved into Send below.
    HttpRequest request = json ? HttpRequest::Post(SERVER_URL() + uri, std::move(*json))
                               : HttpRequest::PostEmptyForm(SERVER_URL() + uri);
    // Moving the string out leaves the optional engaged, so this test and the one below still tell
    // whether there was a body.
    if (json)
    {
        request.SetHeader("Content-Type", "application/json");
    }
    // Without a body neither "Content-Type" nor "Authorization" goes out.
    co_await Send(std::move(request), sendToken && json.has_value(), std::move(uri), std::move(ApiVersion),
                  "Post request error. Error: ", std::move(callback), std::move(responseData));
}

// The routine uses the connection's members after it resumes, so the connection must outlive it.
Routine ServerConnection::Send(HttpRequest request, bool sendToken, std::string uri, std::string ApiVersion,
                               const char* failurePrefix, RequestResultCallback callback,
                               std::shared_ptr<ResponseData> responseData)
{
    if (sendToken)
    {
        co_await RetrieveToken();
        if (!Token || Token->empty())
        {
            // Without a token nothing is sent, and neither the callback nor responseData hears of
            // it.
            co_return;
        }
        request.SetHeader("Authorization", "Bearer " + *Token);
    }
    // A negative setting is raised to zero.
    request.SetTimeout(std::max(0, REQUEST_TIMEOUT));
    request.SetHeader("api-version", ApiVersion);
    co_await SendAndReport(std::move(request), std::move(uri), failurePrefix, std::move(callback),
                           std::move(responseData));
}

// Puts the configured token in Token; Send must await this before reading it. An empty setting
// leaves an empty Token, which makes Send stop.
Routine ServerConnection::RetrieveToken()
{
    co_await WaitForNextFrame();
    if (WallClock::Now() >= TokenEndTime)
    {
        Token.reset();
        TokenEndTime = DateTime::MinValue();
    }
    SaveToken(std::string(BuildSettings::Get("ServiceToken")));
}

// The expiry is returned in local time, because the payload's UTC seconds go through
// LocalTimeOfUnixSeconds.
std::optional<DateTime> ServerConnection::TokenEndTimeOf(std::string_view token)
{
    const std::optional<TokenPayload> payload = DecodePayload(token);
    if (!payload)
    {
        return std::nullopt;
    }
    return LocalTimeOfUnixSeconds(payload->exp);
}

void ServerConnection::SaveToken(std::string tokenBase64Str)
{
    // The expiry must be read before the next line moves the string away.
    const std::optional<DateTime> endTime = TokenEndTimeOf(tokenBase64Str);
    Token = std::move(tokenBase64Str);
    if (!endTime)
    {
        // The token is still sent; with no known expiry it counts as expired, so the next
        // retrieval installs the configured one afresh.
        Log::Warning("The token's payload can't be read; the token counts as expired", this);
        TokenEndTime = DateTime::MinValue();
        return;
    }
    TokenEndTime = *endTime;
}

Routine ServerConnection::Ping(std::function<void(bool)> callback)
{
    // With nobody to tell, no request is made.
    if (!callback)
    {
        co_return;
    }
    // Declared outside the block so that it survives the request, which is destroyed before the
    // callback runs.
    bool bConnected = false;
    {
        HttpRequest request = HttpRequest::Head(ConnectivityCheckUrl());
        request.SetTimeout(PingTimeoutSeconds);
        request.Send();
        co_await request.Completion();
        const HttpResult result = request.GetResult();
        // Any other result, OtherError included, counts as connected.
        bConnected = result != HttpResult::ConnectionError && result != HttpResult::ProtocolError;
    }
    if (!bConnected)
    {
        Log::Warning("Some problem with connection.");
    }
    // Called once per completed ping, for failure as well as success.
    callback(bConnected);
}

std::string ServerConnection::ConnectivityCheckUrl()
{
    const std::string& url = ConnectivityCheckOverride();
    return url.empty() ? std::string(BuildSettings::Get("ConnectivityCheckUrl")) : url;
}

// Affects every connection in the process until changed; an empty string brings the build setting
// back.
void ServerConnection::SetConnectivityCheckUrlForTests(std::string url) { ConnectivityCheckOverride() = std::move(url); }
} // namespace tessel::game
