#pragma once
// Builds the two message dialogs under the popups container, each a card with a title, a
// wrapped message and an OK button that closes it:
//   the info panel, with its no-video message (shown first) and its error message;
//   the rate-us panel, asking for a rating.
// Both start inactive.
namespace tessel
{
class Scene;
class Transform;
} // namespace tessel

namespace tessel::game
{
class InfoPanel;
class RateUsPanel;

InfoPanel& BuildInfoPanel(tessel::Scene& scene, tessel::Transform& popups);
RateUsPanel& BuildRateUsPanel(tessel::Scene& scene, tessel::Transform& popups);
} // namespace tessel::game
