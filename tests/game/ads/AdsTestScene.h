#pragma once
// A small scene for the ad coordinator: the analytics object with both services, the
// coordinator (which adds its adapter), a started sound manager with an effects and a
// music source, a caller that uses the IAdUsing contract, and the connectivity check
// pointed at a server on 127.0.0.1 that this process runs (or at a port where nothing
// listens). The SDKs are whatever the test installed before Start.
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/net/HttpClient.h"
#include "engine/prefs/ScopedInMemoryPrefs.h"
#include "game/ads/AdNetworkComp.h"
#include "game/ads/Ads.h"
#include "game/ads/Analytics.h"
#include "game/ads/AttributionComp.h"
#include "game/ads/IAdUsing.h"
#include "game/ads/MetricsComp.h"
#include "game/framework/SoundManager.h"
#include "game/net/ServerConnection.h"

#include "tests/support/LocalHttpServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace tessel::test
{
// An HTTP server on 127.0.0.1 that answers every request with 200, for the connectivity
// check; it stops with the object.
class LocalPingServer : public LocalHttpServer
{
public:
    LocalPingServer()
    {
        Routes().Get("/", [](const httplib::Request&, httplib::Response& response) { response.status = 200; });
        Start();
    }
    std::string Url() const { return LocalHttpServer::Url("/"); }
};

// An address on 127.0.0.1 where nothing listens: a connection there is refused at once.
class RefusedAddress : public RefusedPort
{
public:
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(Port()) + "/"; }
};

// Points the connectivity check at `url` while it lives.
class ScopedPingUrl
{
public:
    explicit ScopedPingUrl(std::string url) { game::ServerConnection::SetConnectivityCheckUrlForTests(std::move(url)); }
    ~ScopedPingUrl() { game::ServerConnection::SetConnectivityCheckUrlForTests(""); }
    ScopedPingUrl(const ScopedPingUrl&) = delete;
    ScopedPingUrl& operator=(const ScopedPingUrl&) = delete;
};

// A panel that asks for a rewarded video: it takes the first outcome (noting it), and
// then ends its subscription unless told to keep it.
class AdCaller final : public Component, public game::IAdUsing
{
public:
    std::vector<std::string>* Trace = nullptr; // shared with the test
    std::string Name = "caller";
    bool bKeepSubscription = false;
    // Run at the first outcome, to look at what was recorded before it.
    std::function<void(bool)> AtOutcome;

    bool Ask(std::string_view placement)
    {
        return Coordinator()->TryShowAd(game::AdCallback<bool>(this, &AdCaller::OnFinishAds),
                                        game::AdCallback<>(this, &AdCaller::OnAdDismissed), placement, true);
    }
    void OnFinishAds(bool bSuccess) override
    {
        Trace->push_back(Name + (bSuccess ? ":reward" : ":no-reward"));
        if (AtOutcome)
        {
            AtOutcome(bSuccess);
        }
        if (!bKeepSubscription)
        {
            OnAdDismissed();
        }
    }
    void OnAdDismissed() override
    {
        Trace->push_back(Name + ":dismissed");
        if (!bKeepSubscription)
        {
            Coordinator()->Subscribe(game::AdCallback<bool>(this, &AdCaller::OnFinishAds),
                                     game::AdCallback<>(this, &AdCaller::OnAdDismissed), false);
        }
    }

private:
    game::Ads* Coordinator() const
    {
        return GetSceneObject().GetEngine().FindObjectOfType<game::Ads>();
    }
};

struct AdsTestScene
{
    static constexpr float Frame = 1.0f / 60.0f;

    ScopedInMemoryPrefs Preferences;
    Engine TestEngine;
    game::Analytics* TheAnalytics = nullptr;
    game::Ads* TheAds = nullptr;
    game::SoundManager* Sounds = nullptr;
    AudioSource* Effects = nullptr;
    AudioSource* Music = nullptr;
    std::vector<std::string> Trace;

    // Builds the scene and runs the start-up steps (analytics, then the coordinator).
    void Start()
    {
        SceneObject& sounds = TestEngine.CreateObject("Sounds");
        Effects = sounds.AddComponent<AudioSource>();
        Music = sounds.AddComponent<AudioSource>();
        Sounds = sounds.AddComponent<game::SoundManager>();
        Sounds->SFXSource = Effects;
        Sounds->MusicSource = Music;
        Sounds->Init();

        SceneObject& analytics = TestEngine.CreateObject("Analytics");
        TheAnalytics = analytics.AddComponent<game::Analytics>();
        analytics.AddComponent<game::MetricsComp>();
        analytics.AddComponent<game::AttributionComp>();
        TheAds = TestEngine.CreateObject("Ads").AddComponent<game::Ads>();
        TheAnalytics->Init();
        TheAds->Init(TheAnalytics);
    }

    AdCaller& MakeCaller(std::string name)
    {
        AdCaller* caller = TestEngine.CreateObject(name).AddComponent<AdCaller>();
        caller->Name = std::move(name);
        caller->Trace = &Trace;
        return *caller;
    }
    game::AdNetworkComp& Adapter() const { return *TheAds->Adapter.Get(); }

    // Runs frames, letting the network move between them, until `done` or `maxFrames`.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 600)
    {
        for (int i = 0; i < maxFrames && !done(); ++i)
        {
            TestEngine.GetHttp().WaitForNetwork(20);
            TestEngine.Step(Frame);
        }
        return done();
    }
    void RunRealSeconds(double seconds)
    {
        TestEngine.RunUntilRealTime(TestEngine.GetClock().RealTime + seconds, Frame);
    }
};
} // namespace tessel::test
