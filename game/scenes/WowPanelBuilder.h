#pragma once
// Builds the new-record reward panel under the game's popups container: a dimmed backdrop
// and a card with the title, the cube's number on a tile, the gift (the perk's glyph in its
// frame, which grows in), a take-for-video button ("WowTake") and a miss control
// ("WowMiss"). The panel starts inactive; GameUI::ShowWowPanel opens it.
namespace tessel
{
class Scene;
class Transform;
} // namespace tessel

namespace tessel::game
{
class WowPanel;

WowPanel& BuildWowPanel(tessel::Scene& scene, tessel::Transform& popups);
} // namespace tessel::game
