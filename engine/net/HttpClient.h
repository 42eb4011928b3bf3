#pragma once
// The engine's HTTP facility: runs HttpRequests on one libcurl multi handle, made at the
// first request. The engine polls it once per frame (before the physics steps and
// updates); a poll moves every transfer on as far as it can without waiting and records
// the ones that ended, so the frame loop never blocks on the network. Time-outs are
// enforced by libcurl.
//
// Server certificates are always verified against the system's CA store, with host names
// checked. Tests may trust one extra CA file besides it (SetExtraCaFileForTests); there is
// no way to turn verification off.
#include "engine/core/FrameStages.h"

#include <memory>
#include <string>
#include <vector>

typedef void CURLM;

namespace tessel
{
namespace detail
{
struct HttpTransfer;
struct CurlLibrary;
}

class HttpClient final : public INetworkStage
{
public:
    HttpClient();
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Moves the transfers on without waiting and completes those that ended.
    void Poll() override;
    // Blocks until a transfer has something to do, one of curl's timers is due, or
    // `milliseconds` pass; returns at once with nothing in flight. For tests and tools
    // that drive frames themselves; the frame loop never calls it.
    void WaitForNetwork(int milliseconds);
    // Transfers sent and not yet ended.
    int ActiveCount() const { return static_cast<int>(Active.size()); }

    // Test-only: a PEM file of CA certificates trusted in addition to the system store for
    // requests sent from now on; empty removes it.
    static void SetExtraCaFileForTests(std::string path);
    static const std::string& GetExtraCaFileForTests();

private:
    friend class HttpRequest;

    void Start(const std::shared_ptr<detail::HttpTransfer>& transfer);
    // Ends an unfinished transfer whose request went away.
    void Cancel(detail::HttpTransfer& transfer);
    void Complete(detail::HttpTransfer& transfer, int curlCode);

    // Both made at the first request (libcurl is opened then).
    const detail::CurlLibrary* Curl = nullptr;
    CURLM* Multi = nullptr;
    bool bUnavailable = false; // the first request found no usable libcurl
    std::vector<std::shared_ptr<detail::HttpTransfer>> Active;
};
} // namespace tessel
