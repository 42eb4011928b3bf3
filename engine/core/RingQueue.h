#pragma once
// A first-in-first-out queue over one contiguous buffer. Pushing and popping within the
// reserved capacity never allocates (std::deque allocates and frees blocks as its contents
// move along); a push into a full queue doubles the buffer, keeping the order.
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <utility>
#include <vector>

namespace tessel
{
template <class T>
class RingQueue
{
public:
    RingQueue() = default;
    explicit RingQueue(std::size_t capacity) { Reserve(capacity); }

    bool Empty() const { return Count == 0; }
    std::size_t Size() const { return Count; }
    std::size_t Capacity() const { return Items.size(); }

    // Grows the buffer to hold at least `capacity` items; never shrinks it.
    void Reserve(std::size_t capacity)
    {
        if (capacity <= Items.size())
        {
            return;
        }
        std::vector<T> grown(capacity);
        for (std::size_t i = 0; i < Count; ++i)
        {
            grown[i] = std::move(Items[(Head + i) % Items.size()]);
        }
        Items.swap(grown);
        Head = 0;
    }

    void Push(const T& item)
    {
        if (Count == Items.size())
        {
            Reserve(std::max<std::size_t>(4, Items.size() * 2));
        }
        Items[(Head + Count) % Items.size()] = item;
        ++Count;
    }

    // The oldest item; the queue must not be empty.
    const T& Front() const
    {
        assert(Count > 0);
        return Items[Head];
    }

    // Removes and returns the oldest item; the queue must not be empty.
    T Pop()
    {
        assert(Count > 0);
        T item = std::move(Items[Head]);
        Items[Head] = T{};
        Head = (Head + 1) % Items.size();
        --Count;
        return item;
    }

    // The item `index` places behind the oldest one.
    const T& operator[](std::size_t index) const
    {
        assert(index < Count);
        return Items[(Head + index) % Items.size()];
    }

    // Empties the queue and keeps the buffer.
    void Clear()
    {
        std::fill(Items.begin(), Items.end(), T{});
        Head = 0;
        Count = 0;
    }

private:
    std::vector<T> Items;
    std::size_t Head = 0;
    std::size_t Count = 0;
};
} // namespace tessel
