#pragma once
// How the stand-in services answer on the main thread: work posted here, from any thread,
// runs on the main thread in the Update phase of a later frame: a post made during frame N
// on the main thread runs in frame N + 1 at the earliest; one from another thread in the
// first frame whose Update comes after it. A hidden object kept across scene loads
// ("MainThreadWork") does the running; Attach() makes it in the current engine.
//
// Work must not count on the objects it was posted for being alive: capture weak
// references. Work left when an engine goes away runs in the next one that is attached,
// or at RunPosted().
#include <cstddef>
#include <cstdint>
#include <functional>

namespace tessel::sdk
{
class MainThread
{
public:
    // Any thread.
    static void Post(std::function<void()> work);
    // Main thread: remembers the calling thread as the main one and makes sure the current
    // engine (when there is one) runs posted work every frame. Services that post call it
    // on the main thread before their first post.
    static void Attach();
    // Main thread: runs everything posted so far, now, in posting order.
    static void RunPosted();
    // Any thread.
    static std::size_t PendingCount();

    // Main thread, from the hidden component: runs what is due in frame `frame`.
    static void RunDue(std::int64_t frame);
};
} // namespace tessel::sdk
