/*
 * Fills a pop-up with one page of leaderboard entries and freezes the game while it is open.
 * LeaderboardScreen registers itself with the game services while enabled; they hand it a page,
 * which it passes to the panel's Init before calling Show. Scene references are tested before use,
 * so an unset label or row part is skipped.
 */
#include "game/platform/LeaderboardPanel.h"

#include "engine/input/Input.h"
#include "game/core/GameMode.h"
#include "sdk/gameservices/GameServices.h"

#include <fmt/format.h>

namespace tessel::game
{
namespace
{
// Serves both the listed rows and PlayerBest, so a handle added to Row needs its line here.
void RemapRow(const CloneMap& map, LeaderboardPanel::Row& row)
{
    map.Remap(row.Root);
    map.Remap(row.Rank);
    map.Remap(row.Score);
    map.Remap(row.Date);
    map.Remap(row.Highlight);
}

void SetShown(const Handle<SceneObject>& object, bool bShown)
{
    if (SceneObject* target = object.Get())
    {
        target->SetActive(bShown);
    }
}
} // namespace

void LeaderboardPanel::Fill(const Row& row, const sdk::LeaderboardEntry& entry)
{
    if (TextLabel* rank = row.Rank.Get())
    {
        rank->Text = fmt::format("{}.", entry.Rank);
    }
    if (TextLabel* score = row.Score.Get())
    {
        score->Text = std::to_string(entry.Score);
    }
    if (TextLabel* date = row.Date.Get())
    {
        date->Text = fmt::format("{:04}-{:02}-{:02}", entry.PlayedAt.Year, entry.PlayedAt.Month, entry.PlayedAt.Day);
    }
    if (Image* highlight = row.Highlight.Get())
    {
        // Set both ways, because rows are reused: a mark left from an earlier page has to be
        // switched off.
        highlight->GetSceneObject().SetActive(entry.bIsPlayersBest);
    }
}

void LeaderboardPanel::Init(const sdk::LeaderboardPage& page)
{
    if (TextLabel* name = PlayerName.Get())
    {
        name->Text = page.Player;
    }
    for (std::size_t i = 0; i < Rows.size(); ++i)
    {
        // With ten rows and four entries, rows 4 to 9 are hidden and keep their old texts; entries
        // beyond the last row are not shown.
        const bool bUsed = i < page.Top.size();
        SetShown(Rows[i].Root, bUsed);
        if (bUsed)
        {
            Fill(Rows[i], page.Top[i]);
        }
    }
    SetShown(EmptyText, page.Top.empty());
    // The best counts as listed when its rank falls within the lines really shown. With 10 rows
    // and 10 entries, rank 10 is listed and rank 11 goes to the separate line; with 10 rows and 25
    // entries, rank 11 still does. A rank below 1 is treated as not listed, which also keeps a
    // negative one out of the unsigned cast.
    const bool bBestListed = page.PlayerBest && page.PlayerBest->Rank >= 1 &&
                             static_cast<std::size_t>(page.PlayerBest->Rank) <= std::min(page.Top.size(), Rows.size());
    const bool bBestBelow = page.PlayerBest && !bBestListed;
    SetShown(PlayerBest.Root, bBestBelow);
    if (bBestBelow)
    {
        Fill(PlayerBest, *page.PlayerBest);
    }
}

void LeaderboardPanel::OnShowStart()
{
    if (GameMode::Exist())
    {
        // Freezes before the base class begins the opening; OnCloseFinish mirrors the order and
        // releases the game last. The GameMode test lets the panel work where none exists.
        GameMode::I()->FreezeGame(true);
    }
    SmallPopUpPanel::OnShowStart();
}

void LeaderboardPanel::OnCloseFinish()
{
    SmallPopUpPanel::OnCloseFinish();
    if (GameMode::Exist())
    {
        GameMode::I()->FreezeGame(false);
    }
}

void LeaderboardPanel::Update()
{
    // The shown flag keeps a hidden panel from reacting to the back key.
    if (IsPanelShown && Input::HasCurrent() && Input::Current().WasBackPressed())
    {
        Close(); // ignored while the opening still runs
    }
}

void LeaderboardPanel::RemapReferences(const CloneMap& map)
{
    SmallPopUpPanel::RemapReferences(map);
    for (Row& row : Rows)
    {
        RemapRow(map, row);
    }
    RemapRow(map, PlayerBest);
    map.Remap(PlayerName);
    map.Remap(EmptyText);
}

void LeaderboardScreen::ShowLeaderboard(const sdk::LeaderboardPage& page)
{
    if (LeaderboardPanel* panel = Panel.Get())
    {
        panel->Init(page);
        panel->Show();
    }
}

void LeaderboardScreen::OnEnable() { sdk::GameServices::SetLeaderboardScreen(this); }

void LeaderboardScreen::OnDisable()
{
    // Clears the registration only if it is still this one, so a screen enabled later is not
    // unregistered by an older one going away.
    if (sdk::GameServices::GetLeaderboardScreen() == this)
    {
        sdk::GameServices::SetLeaderboardScreen(nullptr);
    }
}

// Ensures the services hold no pointer to a destroyed screen; after an earlier OnDisable the
// comparison makes this a no-op.
void LeaderboardScreen::OnDestroy() { OnDisable(); }

void LeaderboardScreen::RemapReferences(const CloneMap& map) { map.Remap(Panel); }
} // namespace tessel::game
