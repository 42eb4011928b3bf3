#pragma once
// Counts heap allocations (every form of the global operator new) made while a counter
// lives, to show that steady play stays off the heap, and the most bytes they held at
// once. The replacement operators are part of every test program and count nothing
// unless a counter is alive.
namespace tessel::testing
{
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    // Allocations since this counter started (or was reset).
    long Count() const;
    // The most bytes held at once since this counter started (or was reset), counting what
    // was allocated and freed meanwhile (blocks as the allocator sized them). For code run
    // on one thread that frees only what it allocated.
    long PeakBytes() const;
    void Reset();

    // Counts one allocation made outside the global operators (a library's own allocator
    // hook routed here) while any counter lives.
    static void Note();
};
} // namespace tessel::testing
