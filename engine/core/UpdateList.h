#pragma once
// An ordered list of live components for one per-frame callback. Removal during
// iteration leaves a hole that Compact() closes later, so order stays that of enabling
// and an iteration never skips or repeats an entry.
#include <vector>

namespace tessel
{
class Component;

class UpdateList
{
public:
    // Starts with room for a scene's worth of entries, so that the first use of a rarely
    // seen component during play does not grow the list.
    explicit UpdateList(int slot) : Slot(slot) { Items.reserve(InitialCapacity); }

    void Add(Component& component);
    void Remove(Component& component);
    // Closes the holes; only between iterations.
    void Compact();
    std::size_t Size() const { return Items.size(); }
    Component* At(std::size_t index) const { return Items[index]; }
    void Reserve(std::size_t count) { Items.reserve(count); }
    // While a walk is in progress removals only leave holes, so indexes stay valid.
    void SetWalking(bool bIsWalking) { bWalking = bIsWalking; }

private:
    static constexpr std::size_t InitialCapacity = 256;
    std::vector<Component*> Items;
    int Slot;
    int Holes = 0;
    bool bWalking = false;
};
} // namespace tessel
