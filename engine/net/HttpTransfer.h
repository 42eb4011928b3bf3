#pragma once
// Internal to engine/net: the state shared by an HttpRequest and the HttpClient running it.
#include "engine/net/HttpRequest.h"

#ifdef __EMSCRIPTEN__
// The browser build has no libcurl (engine/net/web/HttpClient.cpp): the handles stay null.
typedef void CURL;
struct curl_slist;
#define CURL_ERROR_SIZE 256
#else
#include <curl/curl.h>
#endif

#include <string>
#include <utility>
#include <vector>

namespace tessel
{
class HttpClient;

namespace detail
{
struct HttpTransfer
{
    HttpMethod Method = HttpMethod::Get;
    std::string Url;
    std::string RequestBody;
    std::vector<std::pair<std::string, std::string>> RequestHeaders;
    int TimeoutSeconds = 0;

    // While the transfer runs: its easy handle and header list, and the client running it.
    CURL* Easy = nullptr;
    curl_slist* HeaderList = nullptr;
    HttpClient* Client = nullptr;
    char ErrorBuffer[CURL_ERROR_SIZE] = {};

    bool bSent = false;
    HttpResult Result = HttpResult::InProgress;
    std::string Error;
    std::string StatusLine; // the last "HTTP/..." line of the answer, without its line end
    std::int64_t StatusCode = 0;
    std::string ResponseBody;

    bool IsDone() const { return Result != HttpResult::InProgress; }
    // Frees the easy handle and header list; the results stay.
    void ReleaseCurl();
};
} // namespace detail
} // namespace tessel
