#pragma once
// A game-services client for tests: it records every call and holds the answers back
// until the test gives them (CompleteAuthentication, CompleteReport), as a later frame of
// the platform would. ScopedRecordingGameServices installs one for its lifetime.
#include "sdk/gameservices/GameServices.h"

#include <fmt/format.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace tessel::sdk
{
class RecordingGameServices final : public IGameServicesClient
{
public:
    // "Initialize", "EnableDebugLog true", "Activate", "Authenticate", "SignOut",
    // "ReportScore 2048 <leaderboard>", "SetDefaultLeaderboardForUI <id>", "ShowLeaderboardUI".
    std::vector<std::string> Calls;
    bool bAuthenticated = false;
    std::vector<std::pair<std::int64_t, std::string>> Reported; // score, leaderboard
    std::deque<AuthenticationCallback> PendingAuthentications;
    std::deque<ReportCallback> PendingReports;

    void Initialize(const GameServicesConfiguration&) override { Calls.emplace_back("Initialize"); }
    void EnableDebugLog(bool bEnabled) override { Calls.push_back(fmt::format("EnableDebugLog {}", bEnabled)); }
    void Activate() override { Calls.emplace_back("Activate"); }
    bool IsAuthenticated() const override { return bAuthenticated; }
    void Authenticate(AuthenticationCallback callback) override
    {
        Calls.emplace_back("Authenticate");
        PendingAuthentications.push_back(std::move(callback));
    }
    void SignOut() override
    {
        Calls.emplace_back("SignOut");
        bAuthenticated = false;
    }
    void ReportScore(std::int64_t score, std::string_view leaderboardId, ReportCallback callback) override
    {
        Calls.push_back(fmt::format("ReportScore {} {}", score, leaderboardId));
        Reported.emplace_back(score, std::string(leaderboardId));
        PendingReports.push_back(std::move(callback));
    }
    void SetDefaultLeaderboardForUI(std::string_view leaderboardId) override
    {
        Calls.push_back(fmt::format("SetDefaultLeaderboardForUI {}", leaderboardId));
    }
    void ShowLeaderboardUI() override { Calls.emplace_back("ShowLeaderboardUI"); }

    // Answers the oldest authentication; the signed-in state follows the answer.
    void CompleteAuthentication(bool bSuccess, const std::string& status)
    {
        AuthenticationCallback callback = std::move(PendingAuthentications.front());
        PendingAuthentications.pop_front();
        bAuthenticated = bSuccess;
        if (callback)
        {
            callback(bSuccess, status);
        }
    }
    void CompleteReport(bool bSuccess)
    {
        ReportCallback callback = std::move(PendingReports.front());
        PendingReports.pop_front();
        if (callback)
        {
            callback(bSuccess);
        }
    }
};

class ScopedRecordingGameServices
{
public:
    ScopedRecordingGameServices() { GameServices::Install(&Client); }
    ~ScopedRecordingGameServices() { GameServices::Install(nullptr); }
    ScopedRecordingGameServices(const ScopedRecordingGameServices&) = delete;
    ScopedRecordingGameServices& operator=(const ScopedRecordingGameServices&) = delete;
    RecordingGameServices Client;
};
} // namespace tessel::sdk
