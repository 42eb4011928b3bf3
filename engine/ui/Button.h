#pragma once
// A clickable element: raises Clicked on each click while interactable. It is hit through
// the graphics of its object or of its children.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/IPointerHandler.h"

namespace tessel
{
class Button final : public Component, public IPointerHandler
{
public:
    Event<> Clicked;
    bool bInteractable = true;

    // Live, its own flag set, and every canvas group above interactable.
    bool IsInteractable() const;

    void OnPointerClick(const PointerEventData& data) override;
};
} // namespace tessel
