#pragma once
// Runs a piece of sound rendering off the frame loop: on a thread of its own where there are
// threads; in the browser build (no threads) at once, on the calling thread, the future
// ready when this returns. Either way the caller polls or waits on the future alike.
#include <future>
#include <type_traits>
#include <utility>

namespace tessel::game
{
template <class Work>
std::future<std::invoke_result_t<Work>> RunInBackground(Work work)
{
#ifdef __EMSCRIPTEN__
    std::promise<std::invoke_result_t<Work>> promise;
    promise.set_value(work());
    return promise.get_future();
#else
    return std::async(std::launch::async, std::move(work));
#endif
}
} // namespace tessel::game
