/*
 * Collects functions under a lock and runs them on the main thread after the lock is released.
 * Post stamps each one with its frame, the component's Update asks for those due, and TakeDue
 * splits the queue into what runs now and what stays.
 */
#include "sdk/common/MainThread.h"

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Time.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace tessel::sdk
{
namespace
{
// Runs posted work once per frame; lives on a hidden object kept across loads.
class MainThreadWork final : public Component
{
public:
    void Update() override { MainThread::RunDue(Time::FrameCount()); }
};

struct Posted
{
    std::int64_t Frame = -1; // the main-thread frame it was posted in; -1 from another thread
    std::function<void()> Work;
};

struct Queue
{
    std::mutex Mutex;
    std::vector<Posted> Items;
    // Items.size(), readable without the lock: most frames find nothing posted and need not
    // take it.
    std::atomic<std::size_t> Count{0};
    std::thread::id Main;
    Handle<MainThreadWork> Runner;
};

Queue& TheQueue()
{
    static Queue queue;
    return queue;
}

// Work stamped 7 stays in frame 7, since 7 < 7 fails, and leaves in frame 8; the stamp -1 is due
// in any frame from 0 on. Both lists keep the posting order.
std::vector<Posted> TakeDue(std::int64_t frame)
{
    Queue& queue = TheQueue();
    std::vector<Posted> due;
    if (queue.Count.load(std::memory_order_acquire) == 0)
    {
        return due;
    }
    std::lock_guard<std::mutex> lock(queue.Mutex);
    std::vector<Posted> kept;
    for (Posted& item : queue.Items)
    {
        (item.Frame < frame ? due : kept).push_back(std::move(item));
    }
    queue.Items = std::move(kept);
    queue.Count.store(queue.Items.size(), std::memory_order_release);
    return due;
}
} // namespace

void MainThread::Post(std::function<void()> work)
{
    Queue& queue = TheQueue();
    // Before the first Attach, Main is the default id, which equals no running thread's, so every
    // post is stamped -1.
    const bool bOnMain = std::this_thread::get_id() == queue.Main;
    const std::int64_t frame = bOnMain ? Time::FrameCount() : -1;
    std::lock_guard<std::mutex> lock(queue.Mutex);
    queue.Items.push_back({frame, std::move(work)});
    queue.Count.store(queue.Items.size(), std::memory_order_release);
}

void MainThread::Attach()
{
    Queue& queue = TheQueue();
    {
        std::lock_guard<std::mutex> lock(queue.Mutex);
        queue.Main = std::this_thread::get_id();
    }
    // A runner that still exists is kept, so services can call this before each post.
    if (queue.Runner || !Engine::HasCurrent())
    {
        return;
    }
    SceneObject& object = Engine::Current().CreateObject("MainThreadWork");
    object.KeepAcrossLoads();
    queue.Runner = object.AddComponent<MainThreadWork>();
}

void MainThread::RunPosted()
{
    // The largest stamp makes work of the current frame due as well. Work posted by these items
    // waits for a later call, as the list has already been taken.
    for (Posted& item : TakeDue(INT64_MAX))
    {
        item.Work();
    }
}

void MainThread::RunDue(std::int64_t frame)
{
    // The mutex is free while work runs, so an item may call Post without locking itself out.
    for (Posted& item : TakeDue(frame))
    {
        item.Work();
    }
}

std::size_t MainThread::PendingCount()
{
    Queue& queue = TheQueue();
    std::lock_guard<std::mutex> lock(queue.Mutex);
    return queue.Items.size();
}
} // namespace tessel::sdk
