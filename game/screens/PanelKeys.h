#pragma once
// The keys of the game scene:
//   back (Escape, a phone's back button)  presses the top panel's close (or miss) control
//       when it can be pressed at that moment; with no panel open it opens the settings
//       panel; a panel still animating, or one without such a control, keeps the key.
//   M  switches music and sound effects together: both off when either is on, otherwise
//       both on; an open settings panel shows the change.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace tessel::game
{
class GameUI;

class PanelKeys : public Component
{
public:
    Handle<GameUI> Ui;

    static constexpr char MuteKey = 'm';

    void OnBackKey();
    void OnMuteKey();

    void Update() override;
    void RemapReferences(const CloneMap& map) override { map.Remap(Ui); }
};
} // namespace tessel::game
