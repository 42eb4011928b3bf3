#include "sdk/common/MainThread.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace tessel;
using namespace tessel::sdk;

namespace
{
// Posts from inside a frame, as a service answering a call made in an Update would.
class Poster final : public Component
{
public:
    std::vector<std::int64_t>* Ran = nullptr;
    bool bPosted = false;
    void Update() override
    {
        if (!bPosted)
        {
            bPosted = true;
            MainThread::Post([ran = Ran] { ran->push_back(Time::FrameCount()); });
        }
    }
};
} // namespace

TEST(MainThread, WorkRunsInALaterFrameOnTheMainThreadInPostingOrder)
{
    MainThread::RunPosted();
    Engine engine;
    MainThread::Attach();
    std::vector<std::int64_t> ran;
    Poster* poster = engine.CreateObject("Poster").AddComponent<Poster>();
    poster->Ran = &ran;
    engine.Step(1.0f / 60.0f);
    const std::int64_t postedIn = Time::FrameCount();
    EXPECT_TRUE(ran.empty()); // not in the frame it was posted in
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(ran, std::vector<std::int64_t>{postedIn + 1});

    // From another thread: at the next frame's Update, in order, on this thread.
    const std::thread::id main = std::this_thread::get_id();
    std::vector<int> order;
    bool bOnMain = true;
    std::thread other([&] {
        for (int i = 0; i < 3; ++i)
        {
            MainThread::Post([&, i] {
                order.push_back(i);
                bOnMain = bOnMain && std::this_thread::get_id() == main;
            });
        }
    });
    other.join();
    EXPECT_EQ(MainThread::PendingCount(), 3u);
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(bOnMain);

    // Without frames, RunPosted hands over what is waiting.
    MainThread::Post([&] { order.push_back(9); });
    MainThread::RunPosted();
    EXPECT_EQ(order.back(), 9);
    EXPECT_EQ(MainThread::PendingCount(), 0u);
}
