/*
 * Follows each touch from press to release and calls the pointer handlers of the object it
 * pressed. ProcessInput keeps one record per held touch in Presses: Began raycasts, picks the
 * target and adds the record, later phases find it by touch id, and Ended or Cancelled removes it.
 * The target is fixed at the press; IsOver only asks whether the pointer is still on it. Callbacks
 * may change the scene, so records and handler lists hold handles, which are looked up again
 * before use.
 */
#include "engine/ui/PointerEventSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerHandler.h"
#include "engine/ui/UiRaycast.h"

#include <algorithm>

namespace tessel
{
namespace
{
bool HasLiveHandler(const SceneObject& object)
{
    for (int i = 0; i < object.GetComponentCount(); ++i)
    {
        const Component& component = object.GetComponentAt(i);
        if (component.IsAlive() && component.IsActiveAndEnabled() && detail::CastComponent<IPointerHandler>(component))
        {
            return true;
        }
    }
    return false;
}

// Climbs from the hit element to the first object with a live handler, so a press on a button's
// child image reaches the button.
SceneObject* FindHandlerObject(const Graphic& hit)
{
    for (Transform* transform = &hit.GetTransform(); transform; transform = transform->GetParent())
    {
        if (HasLiveHandler(transform->GetSceneObject()))
        {
            return &transform->GetSceneObject();
        }
    }
    return nullptr;
}
} // namespace

PointerEventSystem::PointerEventSystem(Input& input) : Source(&input)
{
    input.AddProcessor(*this);
}

PointerEventSystem::~PointerEventSystem()
{
    Source->RemoveProcessor(*this);
}

// The result points into Presses, so it holds only until a press is added or removed; don't keep
// it across frames.
const PointerEventData* PointerEventSystem::FindPress(int touchId) const
{
    for (const Press& press : Presses)
    {
        if (press.Data.TouchId == touchId)
        {
            return &press.Data;
        }
    }
    return nullptr;
}

void PointerEventSystem::ProcessInput(Input& input)
{
    // Presses whose touch has gone without an end are dropped.
    std::erase_if(Presses, [&input](const Press& press) { return !input.FindTouch(press.Data.TouchId); });

    for (int i = 0; i < input.TouchCount(); ++i)
    {
        const Touch touch = input.GetTouch(i);
        if (touch.Phase == TouchPhase::Began)
        {
            Graphic* hit = UiRaycast(touch.Position);
            if (!hit)
            {
                continue;
            }
            // Claimed even when no handler is found below: a plain image still keeps the touch
            // from the game, it just gets no callbacks.
            input.ClaimForUi(touch.Id);
            Press press;
            press.Data.TouchId = touch.Id;
            press.Data.Position = touch.Position;
            press.Data.PressPosition = touch.Position;
            press.Data.PressedGraphic = hit;
            press.Data.PressTarget = FindHandlerObject(*hit);
            // Recorded before the callback, so that FindPress already knows the touch inside
            // OnPointerDown. Deliver reads the local copy, not the vector's element.
            Presses.push_back(press);
            Deliver(press.Data, Callback::Down);
            continue;
        }

        auto found = std::find_if(Presses.begin(), Presses.end(),
                                  [&touch](const Press& press) { return press.Data.TouchId == touch.Id; });
        // A touch that hit no element when it began has no record, and sliding onto the UI later
        // does not give it one.
        if (found == Presses.end())
        {
            continue;
        }
        Press& press = *found;
        press.Data.Position = touch.Position;
        press.Data.Delta = touch.DeltaPosition;
        // The flag is set here and never cleared: with a threshold of 10, a move of (6, 8) is a
        // distance of 10 and sets it, and going back to the start leaves it set.
        if (glm::distance(touch.Position, press.Data.PressPosition) >= DragThreshold)
        {
            press.Data.bDragging = true;
        }
        // A copy: the record may be erased before its callbacks run.
        const PointerEventData data = press.Data;
        switch (touch.Phase)
        {
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
        {
            const bool bOver = IsOver(press);
            // Only the step from over to not over counts: over, out, out, over, out gives two
            // exits.
            const bool bLeft = press.bOver && !bOver;
            press.bOver = bOver;
            if (bLeft)
            {
                Deliver(data, Callback::Exit);
            }
            break;
        }
        case TouchPhase::Ended:
        {
            // Asked before the erase, which invalidates press, and before OnPointerUp, so that
            // whatever that callback moves or hides does not change whether this is a click.
            const bool bOver = IsOver(press);
            Presses.erase(found);
            Deliver(data, Callback::Up);
            if (bOver)
            {
                Deliver(data, Callback::Click);
            }
            break;
        }
        case TouchPhase::Cancelled:
        {
            PointerEventData cancelled = data;
            cancelled.bCancelled = true;
            Presses.erase(found);
            Deliver(cancelled, Callback::Up);
            break;
        }
        case TouchPhase::Began:
            break;
        }
    }
}

bool PointerEventSystem::IsOver(const Press& press)
{
    const SceneObject* target = press.Data.PressTarget.Get();
    // A target that is gone, or was never found, skips the raycast and counts as not over.
    const Graphic* hit = target ? UiRaycast(press.Data.Position) : nullptr;
    return hit && hit->GetTransform().IsChildOf(target->GetTransform()); // itself or below it
}

void PointerEventSystem::Deliver(const PointerEventData& data, Callback callback)
{
    const SceneObject* target = data.PressTarget.Get();
    if (!target)
    {
        return;
    }
    // Handles first: a callback may destroy or disable the others.
    std::vector<Handle<Component>> handlers;
    for (int i = 0; i < target->GetComponentCount(); ++i)
    {
        Component& component = target->GetComponentAt(i);
        if (component.IsAlive() && detail::CastComponent<IPointerHandler>(component))
        {
            handlers.emplace_back(&component);
        }
    }
    for (const Handle<Component>& handle : handlers)
    {
        Component* component = handle.Get();
        // Tested just before each call, so a handler that an earlier one in this loop destroyed or
        // disabled is passed over.
        if (!component || !component->IsActiveAndEnabled())
        {
            continue;
        }
        IPointerHandler& handler = *detail::CastComponent<IPointerHandler>(*component);
        switch (callback)
        {
        case Callback::Down:
            handler.OnPointerDown(data);
            break;
        case Callback::Up:
            handler.OnPointerUp(data);
            break;
        case Callback::Exit:
            handler.OnPointerExit(data);
            break;
        case Callback::Click:
            handler.OnPointerClick(data);
            break;
        }
    }
}
} // namespace tessel
