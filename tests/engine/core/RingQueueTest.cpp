/*
 * Checks that RingQueue keeps its order when it wraps around the buffer's end and when it grows.
 */
#include "engine/core/RingQueue.h"

#include <gtest/gtest.h>

#include <vector>

using tessel::RingQueue;

namespace
{
// Empties the queue it is given, so use it as the last check.
std::vector<int> Drain(RingQueue<int>& queue)
{
    std::vector<int> out;
    while (!queue.Empty())
    {
        out.push_back(queue.Pop());
    }
    return out;
}
} // namespace

TEST(RingQueue, KeepsFirstInFirstOutAcrossTheWrap)
{
    RingQueue<int> queue(3);
    queue.Push(1);
    queue.Push(2);
    EXPECT_EQ(queue.Pop(), 1);
    queue.Push(3);
    queue.Push(4); // wraps to the start of the buffer
    EXPECT_EQ(queue.Capacity(), 3u);
    EXPECT_EQ(queue.Front(), 2);
    // Indexing counts from the front, not from the start of the buffer: the queue holds 2, 3, 4.
    EXPECT_EQ(queue[2], 4);
    EXPECT_EQ(Drain(queue), (std::vector<int>{2, 3, 4}));
}

TEST(RingQueue, GrowingAWrappedQueueKeepsItsOrder)
{
    for (bool bReserve : {true, false})
    {
        SCOPED_TRACE(bReserve ? "reserve" : "push into a full queue");
        RingQueue<int> queue(3);
        queue.Push(1);
        queue.Push(2);
        queue.Pop();
        queue.Push(3);
        // The queue is now full and wrapped, with 4 stored ahead of 2 and 3. Growing by a plain
        // copy of the buffer would give the wrong order.
        queue.Push(4);
        if (bReserve)
        {
            queue.Reserve(5);
            EXPECT_EQ(queue.Capacity(), 5u);
        }
        queue.Push(5);
        EXPECT_GE(queue.Capacity(), 4u);
        EXPECT_EQ(Drain(queue), (std::vector<int>{2, 3, 4, 5}));
    }
}

TEST(RingQueue, ReserveNeverShrinksAndClearKeepsTheBuffer)
{
    RingQueue<int> queue(4);
    queue.Reserve(2);
    EXPECT_EQ(queue.Capacity(), 4u);
    queue.Push(7);
    queue.Clear();
    EXPECT_TRUE(queue.Empty());
    EXPECT_EQ(queue.Capacity(), 4u);
    RingQueue<int> unreserved;
    // A queue made without a capacity has to grow on its first push.
    unreserved.Push(9);
    EXPECT_EQ(unreserved.Pop(), 9);
}
