// The attribution stand-in: events in its own file once started with a key, and
// conversion callbacks fed from a file on the frame after the start.
#include "sdk/attribution/Attribution.h"
#include "sdk/attribution/DesktopAttribution.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "tests/engine/prefs/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tessel;
using namespace tessel::sdk;
using tessel::test::ReadFile;
using tessel::test::TempFolder;
using tessel::test::WriteFile;

namespace
{
constexpr float Frame = 1.0f / 60.0f;

// Writes down every callback with a word for its kind, so one comparison of Calls checks which
// callbacks came, with what text and in which order.
struct Listener final : IConversionListener
{
    std::vector<std::string> Calls;
    void onConversionDataSuccess(const std::string& data) override { Calls.push_back("success " + data); }
    void onConversionDataFail(const std::string& error) override { Calls.push_back("fail " + error); }
    void onAppOpenAttribution(const std::string& data) override { Calls.push_back("open " + data); }
    void onAppOpenAttributionFailure(const std::string& error) override { Calls.push_back("open-fail " + error); }
};

// A listener that is an engine component, as the game's is.
struct ListenerComponent final : Component, IConversionListener
{
    // The counter lives inside the component on purpose: a callback after its destruction would
    // write to freed memory, which the address sanitizer reports.
    int Calls = 0;
    void onConversionDataSuccess(const std::string&) override { ++Calls; }
    void onConversionDataFail(const std::string&) override { ++Calls; }
    void onAppOpenAttribution(const std::string&) override { ++Calls; }
    void onAppOpenAttributionFailure(const std::string&) override { ++Calls; }
};
} // namespace

TEST(DesktopAttribution, StartedWithAKeyItWritesItsEventsAsLines)
{
    TempFolder folder;
    // Holds the wall clock still, so the time in the written lines can be compared as exact text.
    WallClock::ScopedOverride clock(*DateTime::Make(2025, 3, 1, 9, 0, 0));
    DesktopAttribution sdk;
    sdk.Open(folder.Path());
    LogCapture capture;
    // An empty key is accepted here and refused only by StartSdk, which logs the error and leaves
    // the SDK not started.
    sdk.InitSdk("", nullptr);
    sdk.StartSdk();
    sdk.SendEvent("Progress", {{"MaxPower", std::string("11")}});
    // A second dropped event of the same name adds no second warning.
    sdk.SendEvent("Progress", {{"MaxPower", std::string("12")}});
    EXPECT_FALSE(sdk.IsStarted());
    EXPECT_EQ(capture.Count(LogLevel::Error, "Attribution: the SDK cannot start without a developer key"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "Attribution: the SDK has not started; event Progress is dropped"), 1);

    Listener listener;
    // The same object can be set up again after the failed start. The two events sent before are
    // gone for good: the file below holds only the two that follow.
    sdk.InitSdk("TesselDevKeyNotASecret", &listener);
    sdk.StartSdk();
    ASSERT_TRUE(sdk.IsStarted());
    sdk.SendEvent("RV_finish", {{"Placement", std::string("Revive")}});
    sdk.SendEvent("Progress", {{"MaxPower", std::string("11")}});
    // Closing writes what is still buffered, so it has to come before the file is read.
    sdk.Close();
    // Both lines begin alike, since the clock stands still and the session identifier stays the
    // same throughout a run.
    const std::string start = "{\"time\":\"2025-03-01T09:00:00\",\"session\":\"" + sdk.GetSessionId() + "\",";
    EXPECT_EQ(ReadFile(folder.Path() / "attribution.jsonl"),
              start + "\"event\":\"RV_finish\",\"params\":{\"Placement\":\"Revive\"}}\n" + start +
                  "\"event\":\"Progress\",\"params\":{\"MaxPower\":\"11\"}}\n");
    EXPECT_TRUE(listener.Calls.empty()) << "no conversion file";
}

TEST(DesktopAttribution, ConversionCallbacksComeFromTheFileOnTheNextFrame)
{
    struct Case
    {
        const char* File;
        std::vector<std::string> Calls;
    };
    // The JSON library sorts object keys, so is_first_launch comes before status in the callback's
    // text although the file has them the other way round. The conversion callback comes before
    // the app-open one. Text that is not a JSON object, even the valid array [1, 2], gives one
    // conversion failure and no app-open call.
    const Case cases[] = {
        {R"({"conversionData":{"status":"Organic","is_first_launch":true},"appOpenAttribution":{"link":"x"}})",
         {R"(success {"is_first_launch":true,"status":"Organic"})", R"(open {"link":"x"})"}},
        {R"({"conversionError":"no network","appOpenAttributionError":"timeout"})",
         {"fail no network", "open-fail timeout"}},
        {"not json", {"fail attribution-conversion.json is not a JSON object"}},
        {"[1, 2]", {"fail attribution-conversion.json is not a JSON object"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.File);
        TempFolder folder;
        WriteFile(folder.Path() / DesktopAttribution::ConversionFileName, c.File);
        Engine engine;
        DesktopAttribution sdk;
        sdk.Open(folder.Path());
        Listener listener;
        sdk.InitSdk("key", &listener);
        LogCapture capture;
        sdk.StartSdk();
        // The caller may still be in the middle of its own setup when it starts the SDK, so the
        // answer has to wait for a frame.
        EXPECT_TRUE(listener.Calls.empty()) << "never inside the start";
        engine.RunFrames(2, Frame);
        EXPECT_EQ(listener.Calls, c.Calls);
        // More frames must not deliver the same file again.
        engine.RunFrames(2, Frame);
        EXPECT_EQ(listener.Calls.size(), c.Calls.size()) << "once";
    }
}

TEST(DesktopAttribution, ADestroyedListenerIsNotCalled)
{
    TempFolder folder;
    WriteFile(folder.Path() / DesktopAttribution::ConversionFileName, R"({"conversionData":{}})");
    Engine engine;
    DesktopAttribution sdk;
    sdk.Open(folder.Path());
    SceneObject& object = engine.CreateObject("Receiver");
    ListenerComponent* listener = object.AddComponent<ListenerComponent>();
    sdk.InitSdk("key", listener);
    sdk.StartSdk();
    // Destroys the listener in the gap between the start and the frame that would call it, while
    // the callback is still waiting.
    engine.DestroyImmediate(object);
    engine.RunFrames(3, Frame); // asan: nothing reads the freed component
}

TEST(Attribution, TheInstalledSdkIsUsedAndTheDesktopOneOtherwise)
{
    EXPECT_EQ(&Attribution::Get(), &Attribution::Desktop());
    DesktopAttribution other;
    // The installed object stays the caller's: here it is a local variable, and Get returns that
    // very address.
    Attribution::Install(&other);
    EXPECT_EQ(&Attribution::Get(), &other);
    // Null brings the desktop one back. It also has to happen before the local object goes out of
    // scope, or later tests would get a dangling pointer from Get.
    Attribution::Install(nullptr);
    EXPECT_EQ(&Attribution::Get(), &Attribution::Desktop());
}
