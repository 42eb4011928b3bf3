#pragma once
// Pointer callbacks, for components on UI objects. A press goes to the nearest object, at
// or above the top-most element hit, that has a live component implementing this; every
// live implementing component on that object receives the callbacks, in component order:
//   OnPointerDown   the press began;
//   OnPointerExit   the pointer, still down, slid off the object (the top-most element
//                   under it is no longer the object or inside it); again after each
//                   return and leave;
//   OnPointerUp     the press ended or was cancelled, wherever the pointer is;
//   OnPointerClick  after OnPointerUp, when released over the object it pressed.
#include "engine/ui/PointerEventData.h"

namespace tessel
{
class IPointerHandler
{
public:
    virtual ~IPointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
};
} // namespace tessel
