#pragma once
// Reports every click on its object as an event.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/IPointerHandler.h"

namespace tessel::game
{
class ClickListener : public Component, public IPointerHandler
{
public:
    Event<> EventOnClick;

    void OnPointerClick(const PointerEventData& data) override;
};
} // namespace tessel::game
