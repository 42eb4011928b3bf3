// The browser build's HTTP facility: the page makes no requests of its own, so every request
// ends at once as a connection error, as it would on a device without a network. The game
// treats that as being offline.
#include "engine/net/HttpClient.h"

#include "engine/core/Engine.h"
#include "engine/net/HttpTransfer.h"

#include <memory>
#include <utility>

namespace tessel
{
namespace
{
std::string& ExtraCaFile()
{
    static std::string path;
    return path;
}
} // namespace

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() = default;

void HttpClient::SetExtraCaFileForTests(std::string path) { ExtraCaFile() = std::move(path); }

const std::string& HttpClient::GetExtraCaFileForTests() { return ExtraCaFile(); }

void HttpClient::Start(const std::shared_ptr<detail::HttpTransfer>& transfer)
{
    detail::HttpTransfer& t = *transfer;
    t.bSent = true;
    t.Result = HttpResult::ConnectionError;
    t.Error = "The browser build makes no network requests (" + t.Url + ")";
}

void HttpClient::Cancel(detail::HttpTransfer& transfer)
{
    transfer.Client = nullptr;
    transfer.Result = HttpResult::OtherError;
    transfer.Error = "The request was cancelled";
}

void HttpClient::Complete(detail::HttpTransfer&, int) {}

void HttpClient::Poll() {}

void HttpClient::WaitForNetwork(int) {}

// As engine/net/HttpClient.cpp does: the client is the engine's network stage, made on first use.
HttpClient& Engine::GetHttp()
{
    if (!Http)
    {
        Http = std::make_unique<HttpClient>();
    }
    return static_cast<HttpClient&>(*Http);
}
} // namespace tessel
