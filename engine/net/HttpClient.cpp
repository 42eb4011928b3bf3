/*
 * Runs HTTP requests on one libcurl multi handle without blocking the caller. Start opens the
 * library on first use, has Configure fill an easy handle, adds it to the multi handle and keeps a
 * shared reference in Active. Poll then drives the transfers: curl calls AppendBody and
 * ReadHeaderLine as data arrives, and Complete turns curl's code and the HTTP status into an
 * HttpResult. A transfer's Client pointer is set only while it is in flight here, and every way
 * out clears it after releasing the curl handles.
 */
#include "engine/net/HttpClient.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/CurlLibrary.h"
#include "engine/net/HttpTransfer.h"

#include <algorithm>
#include <cassert>
#include <strings.h>

namespace tessel
{
using detail::HttpTransfer;

namespace
{
constexpr long MaxRedirects = 8;
constexpr const char* UserAgent = "Tessel/" TESSEL_VERSION;

// One path shared by all clients. Configure reads it for each request, so a change affects later
// requests and not those already started.
std::string& ExtraCaFile()
{
    static std::string path;
    return path;
}

// Bytes are appended by length, so a body may hold zero bytes. curl treats a return value other
// than the number of bytes offered as a write error and ends the transfer.
std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* user)
{
    static_cast<HttpTransfer*>(user)->ResponseBody.append(data, size * count);
    return size * count;
}

// curl calls this once per header line, and the text has no terminator, so it is read through a
// view of known length. Lines other than status lines are skipped but still reported as consumed,
// since a different count would abort the transfer.
std::size_t ReadHeaderLine(char* data, std::size_t size, std::size_t count, void* user)
{
    const std::size_t length = size * count;
    std::string_view line(data, length);
    if (line.starts_with("HTTP/"))
    {
        // After redirects and interim answers (100 Continue) the last status line counts.
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        {
            line.remove_suffix(1);
        }
        static_cast<HttpTransfer*>(user)->StatusLine = line;
    }
    return length;
}

// Splits curl's errors into "no complete answer from the network" and the rest. A failed
// certificate check counts as a connection failure; a malformed URL, an unsupported scheme or too
// many redirects fall to the default and end as OtherError.
bool IsConnectionFailure(CURLcode code)
{
    switch (code)
    {
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_HTTP3:
    case CURLE_QUIC_CONNECT_ERROR: return true;
    default: return false;
    }
}

// The explicit length 3 keeps the zero byte in the searched set; without it the view would end
// after "\r\n". A zero byte matters because header lines are passed on as C strings and would be
// cut there.
bool HasLineBreak(std::string_view text) { return text.find_first_of(std::string_view("\r\n\0", 3)) != text.npos; }

// The sizes are compared first, so "Content" does not match "Content-Type" and strncasecmp stays
// within both views, which need no terminator.
bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// For transfers that never joined the multi handle. Client is still null, so the owning request
// will not try to cancel it, and setting Result lets a waiting routine go on.
void FailAtOnce(HttpTransfer& transfer, std::string error)
{
    transfer.ReleaseCurl();
    transfer.Result = HttpResult::OtherError;
    transfer.Error = std::move(error);
}

// Sets every option of the transfer; false (with the transfer failed) when one is refused.
bool Configure(const detail::CurlLibrary& curl, HttpTransfer& t)
{
    CURL* easy = t.Easy;
    bool bCustomContentType = false;
    for (const auto& [name, value] : t.RequestHeaders)
    {
        if (name.empty() || HasLineBreak(name) || name.find(':') != name.npos || HasLineBreak(value))
        {
            // Outside text can reach header values (a token, say): a line break would start a
            // header or a request of its own.
            FailAtOnce(t, "The request header '" + name + "' holds a line break, a colon in its name or no name");
            return false;
        }
        // "Name;" is curl's way to send a header with an empty value ("Name:" removes it).
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        // curl copies the text into the list, so the temporary line may go at the end of this
        // pass.
        t.HeaderList = curl.SlistAppend(t.HeaderList, line.c_str());
        bCustomContentType = bCustomContentType || SameName(name, "Content-Type");
    }
    // No "Expect: 100-continue" round trip for bodies, and no form Content-Type that the
    // caller did not ask for.
    t.HeaderList = curl.SlistAppend(t.HeaderList, "Expect:");
    if (t.Method == HttpMethod::Post && !bCustomContentType)
    {
        t.HeaderList = curl.SlistAppend(t.HeaderList, "Content-Type:");
    }

    const bool bHttps = t.Url.size() >= 8 && strncasecmp(t.Url.data(), "https://", 8) == 0;
    // Once one option is refused, the && skips the remaining calls and the refusal is reported at
    // the end. curl copies string options such as this one.
    bool ok = curl.EasySetopt(easy, CURLOPT_URL, t.Url.c_str()) == CURLE_OK;
    // Poll gets from a finished easy handle back to its transfer through this pointer. It stays
    // valid because Active holds a reference for as long as the handle is in the multi handle.
    ok = ok && curl.EasySetopt(easy, CURLOPT_PRIVATE, &t) == CURLE_OK;
    ok = ok && curl.EasySetopt(easy, CURLOPT_ERRORBUFFER, t.ErrorBuffer) == CURLE_OK;
    // Signals would reach the whole game (and time-outs with them are not thread safe).
    ok = ok && curl.EasySetopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    ok = ok && curl.EasySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    // A secure request stays secure through redirects.
    ok = ok && curl.EasySetopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, bHttps ? "https" : "http,https") == CURLE_OK;
    ok = ok && curl.EasySetopt(easy, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
    // Eight redirects are followed; a ninth makes curl fail the request, which ends as OtherError.
    ok = ok && curl.EasySetopt(easy, CURLOPT_MAXREDIRS, MaxRedirects) == CURLE_OK;
    ok = ok && curl.EasySetopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
    ok = ok && curl.EasySetopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
    if (!ExtraCaFile().empty())
    {
        // Replaces the bundle file only: the system's certificate folder (curl's CA path)
        // stays trusted beside it.
        ok = ok && curl.EasySetopt(easy, CURLOPT_CAINFO, ExtraCaFile().c_str()) == CURLE_OK;
    }
    ok = ok && curl.EasySetopt(easy, CURLOPT_USERAGENT, UserAgent) == CURLE_OK;
    ok = ok && curl.EasySetopt(easy, CURLOPT_HTTPHEADER, t.HeaderList) == CURLE_OK;
    ok = ok && curl.EasySetopt(easy, CURLOPT_WRITEFUNCTION, &AppendBody) == CURLE_OK;
    ok = ok && curl.EasySetopt(easy, CURLOPT_WRITEDATA, &t) == CURLE_OK;
    ok = ok && curl.EasySetopt(easy, CURLOPT_HEADERFUNCTION, &ReadHeaderLine) == CURLE_OK;
    ok = ok && curl.EasySetopt(easy, CURLOPT_HEADERDATA, &t) == CURLE_OK;
    if (t.TimeoutSeconds > 0)
    {
        // The second limit covers the whole transfer, connecting included: with 3 seconds both are
        // 3000 ms, and a connection made after 2 seconds leaves 1 for the rest.
        const long milliseconds = static_cast<long>(t.TimeoutSeconds) * 1000L;
        ok = ok && curl.EasySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS, milliseconds) == CURLE_OK;
        ok = ok && curl.EasySetopt(easy, CURLOPT_TIMEOUT_MS, milliseconds) == CURLE_OK;
    }
    switch (t.Method)
    {
    case HttpMethod::Head: ok = ok && curl.EasySetopt(easy, CURLOPT_NOBODY, 1L) == CURLE_OK; break;
    case HttpMethod::Get: ok = ok && curl.EasySetopt(easy, CURLOPT_HTTPGET, 1L) == CURLE_OK; break;
    case HttpMethod::Post:
        // The size is given explicitly because curl would otherwise measure the body with strlen
        // and stop at a zero byte. An empty body has size 0 and is still sent as a POST.
        ok = ok && curl.EasySetopt(easy, CURLOPT_POST, 1L) == CURLE_OK;
        ok = ok && curl.EasySetopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                                    static_cast<curl_off_t>(t.RequestBody.size())) == CURLE_OK;
        // Not copied: the body lives in the transfer as long as the easy handle does.
        ok = ok && curl.EasySetopt(easy, CURLOPT_POSTFIELDS, t.RequestBody.data()) == CURLE_OK;
        break;
    }
    if (!ok || !t.HeaderList)
    {
        FailAtOnce(t, "The request could not be set up for " + t.Url);
        return false;
    }
    return true;
}
} // namespace

HttpClient::HttpClient() = default;

// Requests may outlive the client, so each unfinished transfer gets a final result and loses its
// Client pointer; otherwise the request's destructor would call Cancel on a destroyed client. Easy
// handles leave the multi handle before either is cleaned up, the order curl requires.
HttpClient::~HttpClient()
{
    for (const std::shared_ptr<HttpTransfer>& transfer : Active)
    {
        Curl->MultiRemoveHandle(Multi, transfer->Easy);
        transfer->ReleaseCurl();
        transfer->Client = nullptr;
        transfer->Result = HttpResult::OtherError;
        transfer->Error = "The request was cancelled: the engine shut down";
    }
    Active.clear();
    if (Multi)
    {
        Curl->MultiCleanup(Multi);
    }
}

void HttpClient::SetExtraCaFileForTests(std::string path) { ExtraCaFile() = std::move(path); }

const std::string& HttpClient::GetExtraCaFileForTests() { return ExtraCaFile(); }

// Sets bSent before anything can fail, so a request that fails here still counts as sent and may
// already be done on return.
void HttpClient::Start(const std::shared_ptr<HttpTransfer>& transfer)
{
    HttpTransfer& t = *transfer;
    t.bSent = true;
    // A failed start is remembered in bUnavailable, so later requests fail without another attempt
    // or another log line.
    if (!Multi && !bUnavailable)
    {
        Curl = detail::CurlLibrary::Get();
        Multi = Curl ? Curl->MultiInit() : nullptr;
        bUnavailable = Multi == nullptr;
        if (bUnavailable)
        {
            Log::Error("The HTTP facility could not start; every request will fail");
        }
    }
    if (!Multi)
    {
        FailAtOnce(t, "The HTTP facility is not available");
        return;
    }
    t.Easy = Curl->EasyInit();
    if (!t.Easy)
    {
        FailAtOnce(t, "Out of memory for a request to " + t.Url);
        return;
    }
    if (!Configure(*Curl, t))
    {
        return;
    }
    const CURLMcode added = Curl->MultiAddHandle(Multi, t.Easy);
    if (added != CURLM_OK)
    {
        FailAtOnce(t, Curl->MultiStrerror(added));
        return;
    }
    // Client and Active are set together, and only after curl has accepted the handle, because
    // Cancel and the destructor remove the handle from Multi.
    t.Client = this;
    Active.push_back(transfer);
}

void HttpClient::Cancel(HttpTransfer& transfer)
{
    assert(transfer.Client == this);
    Curl->MultiRemoveHandle(Multi, transfer.Easy);
    transfer.ReleaseCurl();
    transfer.Client = nullptr;
    transfer.Result = HttpResult::OtherError;
    transfer.Error = "The request was cancelled";
    std::erase_if(Active, [&](const auto& active) { return active.get() == &transfer; });
}

// Takes the code as an int so that the class declaration needs no curl types. The transfer stays
// in Active with a null Client, which is Poll's mark for removing it.
void HttpClient::Complete(HttpTransfer& t, int curlCode)
{
    const CURLcode code = static_cast<CURLcode>(curlCode);
    long status = 0;
    Curl->EasyGetinfo(t.Easy, CURLINFO_RESPONSE_CODE, &status);
    // Recorded for failures too: a connection lost in the middle of a 200 answer leaves status 200
    // beside ConnectionError.
    t.StatusCode = status;
    // Redirects have been followed by now, so a remaining status below 400, such as 304, is a
    // success. A 404 becomes ProtocolError with a status line like "HTTP/1.1 404 Not Found" as its
    // error.
    if (code == CURLE_OK && status < 400)
    {
        t.Result = HttpResult::Success;
    }
    else if (code == CURLE_OK)
    {
        t.Result = HttpResult::ProtocolError;
        t.Error = t.StatusLine.empty() ? "HTTP status " + std::to_string(status) : t.StatusLine;
    }
    else
    {
        t.Result = IsConnectionFailure(code) ? HttpResult::ConnectionError : HttpResult::OtherError;
        // The buffer holds curl's detailed message when it wrote one; the general text for the
        // code is the fallback. Both are copied before the handle is released.
        t.Error = t.ErrorBuffer[0] != '\0' ? std::string(t.ErrorBuffer) : std::string(Curl->EasyStrerror(code));
    }
    Curl->MultiRemoveHandle(Multi, t.Easy);
    t.ReleaseCurl();
    t.Client = nullptr;
}

void HttpClient::Poll()
{
    if (Active.empty())
    {
        return;
    }
    int running = 0;
    Curl->MultiPerform(Multi, &running);
    int queued = 0;
    bool bAnyDone = false;
    while (CURLMsg* message = Curl->MultiInfoRead(Multi, &queued))
    {
        if (message->msg != CURLMSG_DONE)
        {
            continue;
        }
        HttpTransfer* transfer = nullptr;
        Curl->EasyGetinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        assert(transfer && transfer->Client == this);
        // The message points into the handle: read the result before the handle goes.
        Complete(*transfer, message->data.result);
        bAnyDone = true;
    }
    // Finished transfers are erased in one pass after the message loop, so Active keeps each of
    // them alive while Complete works on it.
    if (bAnyDone)
    {
        std::erase_if(Active, [](const auto& transfer) { return transfer->Client == nullptr; });
    }
}

// Only waits; a Poll must follow to move the transfers on. The check for an empty list also covers
// the time before the first request, when Multi is still null.
void HttpClient::WaitForNetwork(int milliseconds)
{
    if (Active.empty() || milliseconds <= 0)
    {
        return;
    }
    // curl shortens the wait to its own next timer (a time-out, a connect attempt).
    Curl->MultiPoll(Multi, nullptr, 0, milliseconds, nullptr);
}

// Defined here so that the engine's core needs nothing of this module: the client is the
// engine's network stage, made on first use.
HttpClient& Engine::GetHttp()
{
    if (!Http)
    {
        Http = std::make_unique<HttpClient>();
    }
    // The cast relies on Http holding nothing but an HttpClient.
    return static_cast<HttpClient&>(*Http);
}
} // namespace tessel
