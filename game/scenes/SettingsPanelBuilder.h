#pragma once
// Builds the settings dialog under the popups container: a card with its title, a close
// button, three switch rows (vibration, music, sound effects; each row is one button with
// the thing's glyph, its name and the switch icon, toggle-on or toggle-off of the icon
// font), a restart button, the log-in/log-out button of the game services and a link to
// the terms of service. Every button is wired to the panel; the panel starts inactive.
namespace tessel
{
class Scene;
class Transform;
} // namespace tessel

namespace tessel::game
{
class SettingsPanel;

SettingsPanel& BuildSettingsPanel(tessel::Scene& scene, tessel::Transform& popups);
} // namespace tessel::game
