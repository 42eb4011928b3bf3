#pragma once
// Builds the first run's terms panel under the first scene's safe area: a dimmed
// backdrop and a card with a greeting, a short text, links to the terms of service and
// the privacy policy, and an accept button ("AcceptTerms"). The links and the button are
// wired to `session`; the panel starts inactive and is shown by the session.
namespace tessel
{
class Scene;
class Transform;
} // namespace tessel

namespace tessel::game
{
class GameInst;
class PopupPanel;

PopupPanel& BuildTermsPanel(tessel::Scene& scene, tessel::Transform& safeArea, GameInst& session);
} // namespace tessel::game
