#include "engine/core/UpdateList.h"

#include "engine/core/Component.h"

namespace tessel
{
void UpdateList::Add(Component& component)
{
    assert(component.ListSlots[Slot] < 0);
    component.ListSlots[Slot] = static_cast<int>(Items.size());
    Items.push_back(&component);
}

void UpdateList::Remove(Component& component)
{
    const int index = component.ListSlots[Slot];
    if (index < 0)
    {
        return;
    }
    assert(Items[static_cast<std::size_t>(index)] == &component);
    component.ListSlots[Slot] = -1;
    if (!bWalking && static_cast<std::size_t>(index) + 1 == Items.size())
    {
        // The last entry (a component enabled and disabled again in one frame, as pooled
        // copies are) leaves no hole, so the list does not grow.
        Items.pop_back();
        return;
    }
    Items[static_cast<std::size_t>(index)] = nullptr;
    ++Holes;
}

void UpdateList::Compact()
{
    if (Holes == 0)
    {
        return;
    }
    std::size_t out = 0;
    for (Component* item : Items)
    {
        if (item)
        {
            item->ListSlots[Slot] = static_cast<int>(out);
            Items[out++] = item;
        }
    }
    Items.resize(out);
    Holes = 0;
}
} // namespace tessel
