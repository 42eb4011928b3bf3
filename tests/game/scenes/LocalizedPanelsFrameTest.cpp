// The panels the scenes author, shown in Russian once the localisation is started: every
// authored label is translated, every character has a glyph in the text font, every text
// fits its box, and the panels are drawn for real (offscreen GL, 540 x 960; each frame is
// written as a PNG next to the test program's working folder, to be looked at).
#include "ReturningPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/ScopedInMemoryPrefs.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/PngFile.h"
#include "engine/render/gl/GlRenderDevice.h"
#include "engine/render/text/TextLayout.h"
#include "engine/render/text/Utf8.h"
#include "engine/ui/PointerEventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/framework/Locale.h"
#include "game/framework/GameResources.h"
#include "game/framework/LocaleData.h"
#include "game/framework/LocaleText.h"
#include "game/framework/SaveLoadData.h"
#include "game/framework/TextCase.h"
#include "game/platform/LeaderboardPanel.h"
#include "game/scenes/FieldLook.h"
#include "game/scenes/GameScenes.h"
#include "game/screens/GameOverPanel.h"
#include "game/screens/BuyPerksPanel.h"
#include "game/screens/GameUI.h"
#include "game/screens/RevivePanel.h"
#include "game/screens/WowPanel.h"
#include "game/screens/InfoPanel.h"
#include "game/screens/SettingsPanel.h"
#include "game/session/GameInst.h"
#include "game/ui/PopupPanel.h"
#include "sdk/gameservices/RecordingGameServices.h"
#include "sdk/haptics/RecordingHaptics.h"
#include "sdk/notifications/RecordingNotificationService.h"
#include "tests/engine/platform/OffscreenWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace tessel;
using namespace tessel::game;

namespace
{
// Starts a Locale in Russian on an object that survives scene loads, then lets the game's own
// scenes build their panels with it running. The tests keep to one order: load a scene, open a
// panel, run the engine for a while, write the picture, then hold the visible labels against the
// expected texts. Those texts are read straight from the language resource, not asked of the
// running Locale, so a wrong lookup shows up as a mismatch. Exact label counts keep a panel with
// missing labels from passing.
constexpr int Width = 540;
constexpr int Height = 960;
constexpr float Frame = 1.0f / 60.0f;

// Builds the expected texts, keyed by SID. It runs while the fixture is being constructed, ahead
// of SetUp, so it registers the resources itself before loading. A failed load is reported and
// leaves the map empty, after which the label lookups fail as well.
std::map<std::string, std::string> RussianTexts()
{
    RegisterGameResources();
    std::map<std::string, std::string> texts;
    const std::optional<LocaleData> data = SaveLoadData::LoadObjectFromJSONRes<LocaleData>("Locale_ru");
    // A plain EXPECT, because the fatal ASSERT form only compiles in functions that return void.
    EXPECT_TRUE(data.has_value());
    if (data)
    {
        for (const std::optional<LocaleEntry>& entry : data->Data)
        {
            // emplace keeps the first text if an SID comes twice.
            texts.emplace(entry->SID, entry->LString);
        }
    }
    return texts;
}

// GoogleTest constructs a new fixture for each test, so the engine, the scenes and the in-memory
// prefs start afresh and the tests do not depend on their order.
class LocalizedPanelsFrame : public test::OffscreenWindowTest<Width, Height>
{
protected:
    void SetUp() override
    {
        OffscreenWindowTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it has to be checked
        // here before going on.
        if (IsSkipped())
        {
            return;
        }
        ConfigureFieldRenderer(Renderer.GetScene());
        RegisterGameScenes(TheEngine.GetScenes());
        // Started in Russian before any panel's labels start, kept across the scene loads.
        Prefs::SetInt("Lang", 1);
        SceneObject& localeObject = TheEngine.CreateObject("Locale");
        localeObject.KeepAcrossLoads();
        Localisation = localeObject.AddComponent<Locale>();
        Localisation->Init();
        TheEngine.RunFrames(3, Frame);
        // A fatal failure in SetUp keeps the test body from running, so no panel is judged against
        // a Locale that is not the current one or speaks another language.
        ASSERT_EQ(Locale::I(), Localisation);
        ASSERT_EQ(Localisation->CurrentLanguage, Lang::ru);
    }
    void TearDown() override
    {
        // Device is declared after Renderer and is therefore destroyed first, so the renderer has
        // to give up its resources here, while the device still exists. The pointer is null when a
        // test was skipped or never drew.
        if (Device)
        {
            Renderer.ReleaseResources(*Device);
        }
    }

    // A returning player's start: the first scene goes on to the game scene.
    void OpenGameScene()
    {
        // The saved state must be in the prefs before the first scene loads, since that scene
        // decides from it where to go.
        test::SeedReturningPlayer();
        TheEngine.GetScenes().LoadScene(FirstSceneName);
        // RunUntilRealTime takes a point on the clock, not a duration, hence the current time plus
        // 1.2 seconds.
        TheEngine.RunUntilRealTime(TheEngine.GetClock().RealTime + 1.2, Frame);
    }

    // Draws the current frame and writes it as `name`.png.
    void Draw(const std::string& name)
    {
        // Created at the first picture and kept for later ones in the same test, so the renderer's
        // resources stay with one device.
        if (!Device)
        {
            Device = std::make_unique<GlRenderDevice>();
        }
        Renderer.RenderFrame(TheEngine, *Device);
        std::vector<std::uint8_t> pixels;
        int width = 0;
        int height = 0;
        // A failure here leaves Draw only; the calling test carries on with its label checks.
        ASSERT_TRUE(Device->ReadPixels(pixels, width, height));
        const std::filesystem::path png = std::filesystem::current_path() / (name + ".png");
        EXPECT_TRUE(PngFile::Write(png.string(), pixels, width, height));
        std::printf("[ frame    ] %s\n", png.string().c_str());
    }

    // Every localised label shown under `panel`: translated, drawable and inside its box.
    // (Hidden ones are translated when they first show.)
    void ExpectTranslated(const Component& panel, std::size_t expectedLabels)
    {
        // The ASSERTs in this helper end it at the first label that cannot be checked, leaving the
        // remaining labels unexamined, while the calling test continues.
        std::vector<LocaleText*> localised;
        Collect(panel.GetTransform(), localised);
        std::erase_if(localised, [](const LocaleText* text) { return !text->GetSceneObject().IsActiveInHierarchy(); });
        // Without the count, a panel whose labels were all missing would go through the loop below
        // zero times and pass.
        EXPECT_EQ(localised.size(), expectedLabels);
        for (const LocaleText* text : localised)
        {
            SCOPED_TRACE(text->Sid);
            const TextLabel* label = text->Label.Get();
            ASSERT_NE(label, nullptr);
            const auto russian = Russian.find(text->Sid);
            ASSERT_NE(russian, Russian.end()) << "no Russian text for this label";
            // The labels show their texts in capitals, so the resource text is raised the same way
            // before comparing.
            EXPECT_EQ(label->Text, TextCase::ToUpper(russian->second));

            // The font is fetched at a fixed 64 for both the glyph check and the measuring; the
            // label's own size goes in through the layout options.
            Font* font = Renderer.GetFonts().GetFont(label->FontName, 64);
            ASSERT_NE(font, nullptr);
            std::size_t at = 0;
            char32_t codePoint = 0;
            // The text is UTF-8, where a Cyrillic letter takes two bytes, so it is walked by code
            // point; the call moves the offset on. Spaces and line breaks need no glyph.
            while (NextCodePoint(label->Text, at, codePoint))
            {
                EXPECT_TRUE(codePoint == ' ' || codePoint == '\n' || font->HasGlyph(codePoint))
                    << "no glyph for U+" << std::hex << static_cast<std::uint32_t>(codePoint);
            }
            const glm::vec2 box = label->GetComponent<RectTransform>()->GetSize();
            TextLayoutOptions options;
            options.Size = label->FontSize;
            options.Alignment = label->Alignment;
            // A wrapping label is broken at the box width, so too much text shows as excess
            // height. One that does not wrap passes 0, and its full line length is held against
            // the box.
            options.WrapWidth = label->bWrap ? box.x : 0.0f;
            const TextBlockSize size = Layout.Measure(*font, label->Text, options);
            // Half a unit is allowed for rounding: in a box 200 wide, 200.5 passes and 200.6
            // fails.
            EXPECT_LE(size.Size.x, box.x + 0.5f) << label->Text;
            EXPECT_LE(size.Size.y, box.y + 0.5f) << label->Text;
        }
    }
    // Walks the tree depth first, the root included. It relies on GetComponents adding to the list
    // rather than replacing it.
    static void Collect(Transform& transform, std::vector<LocaleText*>& out)
    {
        transform.GetSceneObject().GetComponents<LocaleText>(out);
        for (Transform* child : transform.GetChildren())
        {
            Collect(*child, out);
        }
    }

    // The prefs and the recording services come before the engine, so they are in place when it is
    // constructed and outlive it. The members after it that take a reference to it are destroyed
    // before it.
    ScopedInMemoryPrefs Prefs;
    sdk::ScopedRecordingHaptics Haptics;
    sdk::ScopedRecordingNotifications Notifications;
    sdk::ScopedRecordingGameServices Services;
    Engine TheEngine;
    PhysicsWorld World{TheEngine};
    Input TouchInput{TheEngine};
    PointerEventSystem Pointers{TouchInput};
    FrameRenderer Renderer;
    std::unique_ptr<GlRenderDevice> Device;
    // Not owned here: the component belongs to the scene object made in SetUp.
    Locale* Localisation = nullptr;
    TextLayout Layout;
    std::map<std::string, std::string> Russian = RussianTexts();
    // Declared last, so the error counts do not include what the other members log while being
    // constructed.
    LogCapture Logs;
};
} // namespace

TEST_F(LocalizedPanelsFrame, TheTermsPanelInRussian)
{
    TheEngine.GetScenes().LoadScene(FirstSceneName); // a first run: the terms panel opens
    TheEngine.RunUntilRealTime(TheEngine.GetClock().RealTime + 1.0, Frame);
    PopupPanel* terms = GameInst::I()->TermsPanel.Get();
    ASSERT_NE(terms, nullptr);
    ASSERT_TRUE(terms->IsPanelShown);
    Draw("locale-ru-terms");
    ExpectTranslated(*terms, 5); // greeting, text, two links, accept
    EXPECT_EQ(Logs.CountLevel(LogLevel::Error), 0);
}

TEST_F(LocalizedPanelsFrame, TheGameOverAndLeaderboardPanelsInRussian)
{
    OpenGameScene();

    GameOverPanel* gameOver = TheEngine.FindObjectOfType<GameOverPanel>(true);
    ASSERT_NE(gameOver, nullptr);
    // The score has to be handed over before the panel is shown.
    gameOver->Init(4096);
    gameOver->Show();
    TheEngine.RunUntilRealTime(TheEngine.GetClock().RealTime + 2.0, Frame);
    Draw("locale-ru-game-over");
    ExpectTranslated(*gameOver, 3); // title, caption, play again
    gameOver->OnGameOverClick();
    TheEngine.RunUntilRealTime(TheEngine.GetClock().RealTime + 1.0, Frame);

    LeaderboardScreen* screen = TheEngine.FindObjectOfType<LeaderboardScreen>();
    ASSERT_NE(screen, nullptr);
    // The page is made by hand and given straight to the screen, so the rows are the same on every
    // run.
    sdk::LeaderboardPage page;
    page.Player = "alice";
    for (int i = 0; i < 10; ++i)
    {
        // Ten rows ranked 1 to 10, halving from 65536 down to 65536 >> 9 = 128, dated 1 to 10
        // March.
        page.Top.push_back({i + 1, 65536 >> i, DateTime{2024, 3, 1 + i, 20, 0, 0}, "bob", false});
    }
    // Rank 12 with 16 lies below the ten rows, so the player's best has to be shown apart from
    // them.
    page.PlayerBest = sdk::LeaderboardEntry{12, 16, DateTime{2024, 2, 28, 9, 0, 0}, "alice", true};
    screen->ShowLeaderboard(page);
    TheEngine.RunUntilRealTime(TheEngine.GetClock().RealTime + 1.0, Frame);
    LeaderboardPanel* leaderboard = screen->Panel.Get();
    ASSERT_TRUE(leaderboard->IsPanelShown);
    Draw("locale-ru-leaderboard");
    ExpectTranslated(*leaderboard, 2); // the title and "your best"; "no games yet" is hidden
    EXPECT_EQ(Logs.CountLevel(LogLevel::Error), 0);
}

TEST_F(LocalizedPanelsFrame, TheSettingsAndInfoPanelsInRussian)
{
    OpenGameScene();
    GameUI* ui = TheEngine.FindObjectOfType<GameUI>();
    ASSERT_NE(ui, nullptr);

    ui->OnSettingsClick();
    TheEngine.RunUntilRealTime(TheEngine.GetClock().RealTime + 1.0, Frame);
    SettingsPanel* settings = ui->SettingsPanel.Get();
    ASSERT_TRUE(settings->IsPanelShown);
    Draw("locale-ru-settings");
    ExpectTranslated(*settings, 6); // title, three switches, restart, terms
    // The log-in label is written by the panel, through the localisation.
    EXPECT_EQ(settings->ServicesLoginText->Text, TextCase::ToUpper(Russian.at("Log in")));
    // The settings panel gets a second to close before the next panel opens in its place.
    settings->Close();
    TheEngine.RunUntilRealTime(TheEngine.GetClock().RealTime + 1.0, Frame);

    ui->ShowInfoPanel(InfoPanelType::NO_ADS);
    TheEngine.RunUntilRealTime(TheEngine.GetClock().RealTime + 1.0, Frame);
    Draw("locale-ru-info");
    ExpectTranslated(*ui->InfoPanel, 3); // title, the no-video message, OK
    EXPECT_EQ(Logs.CountLevel(LogLevel::Error), 0);
}

TEST_F(LocalizedPanelsFrame, TheOfferPanelsInRussian)
{
    OpenGameScene();
    GameUI* ui = TheEngine.FindObjectOfType<GameUI>();
    ASSERT_NE(ui, nullptr);
    // Open both shows the panel and returns it as the common base type, so one loop can serve
    // three differently opened panels. A null result means the offer was refused.
    struct Offer
    {
        const char* Name;
        std::function<Panel*()> Open;
        std::size_t Labels;
    };
    const Offer offers[] = {
        // The caption and both answers; the title and the number are written by the panel.
        {"wow", [&] { return ui->ShowWowPanel(7, 6) ? static_cast<Panel*>(ui->WowPanel.Get()) : nullptr; }, 3},
        // Title, caption, the video button and the skip.
        {"revive", [&] { ui->RevivePanel->Show(); return static_cast<Panel*>(ui->RevivePanel.Get()); }, 4},
        // Title, caption and the video button.
        {"buy-perks", [&] { ui->ShowBuyPanel(true); return static_cast<Panel*>(ui->BuyPerksPanel.Get()); }, 3},
    };
    for (const Offer& offer : offers)
    {
        SCOPED_TRACE(offer.Name);
        // Opened only when its turn comes, so one offer is up at a time.
        Panel* panel = offer.Open();
        ASSERT_NE(panel, nullptr);
        TheEngine.RunUntilRealTime(TheEngine.GetClock().RealTime + 1.0, Frame);
        ASSERT_TRUE(panel->IsPanelShown);
        Draw(std::string("locale-ru-") + offer.Name);
        ExpectTranslated(*panel, offer.Labels);
        panel->GetSceneObject().SetActive(false); // out of the way of the next one
        TheEngine.RunUntilRealTime(TheEngine.GetClock().RealTime + 0.5, Frame);
    }
}
