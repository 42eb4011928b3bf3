#pragma once
// Access to the internet: the connectivity check (Ping), which needs no instance, and GET
// and POST routines for a JSON back-end reached over HTTPS, with an optional bearer token
// and an "api-version" header, for components that derive from ServerConnection.
//
// Every operation is a routine that waits on the engine's HTTP facility, so nothing blocks:
//   StartRoutine(ServerConnection::Ping([this](bool bConnected) { ... }));
//   StartRoutine(GetRequest("scores", "1.0", true, nullptr, response));  // on this component
// A routine owns its request; the request is released on every way out (completion, an
// early end, the routine stopped or its object destroyed). Certificates are always verified.
#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/net/HttpRequest.h"
#include "engine/routine/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tessel::game
{
enum class EServerType : int
{
    OFFLINE = 0,
    LOCAL = 1,
    DEVELOPMENT = 2,
    RELEASE = 3,
};

// Filled by a request when the caller gives one; the caller keeps it and reads it after
// the routine ended.
class ResponseData
{
public:
    // The request failed to connect (set only when no callback is given).
    bool IsNetworkError = false;
    // The response body on success (set only when no callback is given).
    std::optional<std::string> Data;
    // The HTTP status code of the answer; set whenever a sent request completes (0 when no
    // answer arrived).
    std::int64_t StatusCode = 0;

    // No network error and a body that is present and not empty.
    bool DataReceived() const;
    // "IsNetworkError: True, Data: ..." (the flag written True or False).
    std::string ToString() const;
};

struct TokenPayload
{
    // Expiry, in seconds since 1970-01-01 00:00:00 UTC.
    std::int64_t exp = 0;
};

// The response body, or none after a connection failure.
using RequestResultCallback = std::function<void(const std::optional<std::string>& data)>;

class ServerConnection : public Component
{
public:
    // Which server the routines talk to; set per build or scene.
    EServerType ServerType = EServerType::OFFLINE;
    // Base addresses, each ending in "api/"; from the build settings.
    std::string LOCAL_SERVER_URL;
    std::string DEVELOPMENT_SERVER_URL;
    std::string RELEASE_SERVER_URL;
    // Seconds allowed to each GET and POST request.
    int REQUEST_TIMEOUT = 3;
    // Bearer token sent with requests that ask for it.
    std::optional<std::string> Token;
    // Expiry of Token (local time), from the token's payload.
    DateTime TokenEndTime = DateTime::MinValue();

    ServerConnection();

    // The base address for ServerType; empty for OFFLINE. A request goes to this followed
    // directly by its uri.
    std::string SERVER_URL() const;

    // Run these on this component (StartRoutine): they use its fields while they wait.
    // `callback` and `responseData` may each be missing.
    virtual Routine GetRequest(std::string uri, std::string ApiVersion, bool sendToken, RequestResultCallback callback,
                               std::shared_ptr<ResponseData> responseData);
    // Without `json` the request is an empty form, with neither "Content-Type" nor
    // "Authorization", even when `sendToken` is true.
    virtual Routine PostRequest(std::string uri, std::string ApiVersion, std::optional<std::string> json,
                                bool sendToken, RequestResultCallback callback,
                                std::shared_ptr<ResponseData> responseData);
    // Waits one frame, forgets an expired token, then installs the configured service token.
    virtual Routine RetrieveToken();
    // Installs `tokenBase64Str` as Token and takes TokenEndTime from its payload's "exp".
    void SaveToken(std::string tokenBase64Str);
    // The local expiry time of a JSON Web Token (its payload's "exp"); none when the payload
    // cannot be read.
    static std::optional<DateTime> TokenEndTimeOf(std::string_view token);

    // The connectivity check: a HEAD request to the connectivity-check address with a 3 s
    // time-out; `callback` gets false after a connection failure, a time-out or an HTTP
    // error status, true otherwise. Without a callback nothing is sent. Runs on any component.
    static Routine Ping(std::function<void(bool)> callback);

    // The connectivity-check address: the build setting, unless a test set another.
    static std::string ConnectivityCheckUrl();
    // Test seam: points Ping at `url` (a local server); empty goes back to the build setting.
    static void SetConnectivityCheckUrlForTests(std::string url);

    static constexpr int PingTimeoutSeconds = 3;

private:
    // Adds the token when asked (ending silently without one), the time-out and the version
    // header, then sends `request` and reports its result.
    Routine Send(HttpRequest request, bool sendToken, std::string uri, std::string ApiVersion,
                 const char* failurePrefix, RequestResultCallback callback, std::shared_ptr<ResponseData> responseData);
};
} // namespace tessel::game
