#pragma once
// Builds the perk-for-video panel under the game's popups container: a dimmed backdrop and
// a card with a title, the perk's glyph on a round chip, a line of text, a watch-a-video
// button ("BuyPerkWatch") and a close control in the card's corner ("BuyPerkClose"). The
// panel starts inactive; GameUI::ShowBuyPanel opens it.
namespace tessel
{
class Scene;
class Transform;
} // namespace tessel

namespace tessel::game
{
class BuyPerksPanel;

BuyPerksPanel& BuildBuyPerksPanel(tessel::Scene& scene, tessel::Transform& popups);
} // namespace tessel::game
