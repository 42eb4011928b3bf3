#pragma once
// Builds the revive panel under the game's popups container: a dimmed backdrop and a card
// with a title, the countdown on a round chip, a watch-a-video button ("ReviveWatch") and a
// skip control ("ReviveSkip"). The panel starts inactive; the header opens it at game over.
namespace tessel
{
class Scene;
class Transform;
} // namespace tessel

namespace tessel::game
{
class RevivePanel;

RevivePanel& BuildRevivePanel(tessel::Scene& scene, tessel::Transform& popups);
} // namespace tessel::game
