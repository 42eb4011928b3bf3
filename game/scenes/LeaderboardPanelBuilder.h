#pragma once
// Builds the leaderboard panel under the game scene's popups container, in the look of the
// other popups: a card with the title "LEADERBOARD", a close button (a cross) in its
// corner, the player's name, ten lines of rank, number and date (the player's best on a
// gold band), "No games yet" for an empty board, and a "YOUR BEST" line for a best outside
// the ten. Also the object that hands the panel to the game services as their leaderboard
// screen. The panel starts inactive.
namespace tessel
{
class Scene;
class Transform;
} // namespace tessel

namespace tessel::game
{
class LeaderboardPanel;

LeaderboardPanel& BuildLeaderboardPanel(tessel::Scene& scene, tessel::Transform& popups);
} // namespace tessel::game
