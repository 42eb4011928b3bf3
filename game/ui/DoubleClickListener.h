#pragma once
// Reports a double click on its object: a click that comes within ClickDelay seconds of
// game time after the previous click, where that one did not itself complete a double
// click. The time left runs down with game time, so it stands still while the game is
// frozen (two clicks any time apart then count).
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/IPointerHandler.h"

namespace tessel::game
{
class DoubleClickListener : public Component, public IPointerHandler
{
public:
    Event<> EventDoubleClick;
    float ClickDelay = 0.5f;         // seconds: longest gap between the two clicks
    float ClickDelayRemained = 0.0f; // seconds left for a second click
    int ClickCount = 0;              // clicks since the last double click

    void Update() override;
    void OnPointerClick(const PointerEventData& data) override;
};
} // namespace tessel::game
