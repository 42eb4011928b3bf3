#pragma once
// Counts the heap allocations of the test program while counting is on. The engine test
// program replaces the global allocation operators once (AllocationCounter.cpp); tests of
// libraries with an allocator hook of their own route it here too (Note).
namespace tessel::testing
{
class AllocationCounter
{
public:
    // Resets the count and counts from now on.
    static void Start();
    // Stops counting; returns the count since Start.
    static long Stop();
    static long Count();
    // Counts one allocation when counting is on.
    static void Note();
};
} // namespace tessel::testing
