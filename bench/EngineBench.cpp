// Costs of the engine's per-frame machinery: component updates and routine resumption.
#include "engine/core/Engine.h"
#include "engine/routine/Routine.h"

#include <benchmark/benchmark.h>

namespace
{
struct Spinner : tessel::Component
{
    float Angle = 0.0f;
    void Update() override { Angle += tessel::Time::DeltaTime(); }
};

struct Ticker : tessel::Component
{
    std::int64_t Ticks = 0;
    tessel::Routine Loop()
    {
        for (;;)
        {
            ++Ticks;
            co_await tessel::WaitForNextFrame();
        }
    }
};
} // namespace

// One frame of 10,000 live components with an Update; the counter reports per component.
static void BM_ComponentUpdate10k(benchmark::State& state)
{
    tessel::Engine engine;
    constexpr int Count = 10000;
    for (int i = 0; i < Count; ++i)
    {
        engine.CreateObject("Spinner").AddComponent<Spinner>();
    }
    engine.Step(0.001f);
    for (auto _ : state)
    {
        engine.Step(0.001f); // below a physics step: only the per-frame walk
    }
    state.counters["perComponent"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * Count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ComponentUpdate10k)->Unit(benchmark::kMicrosecond);

// One frame resuming 1,000 routines that each wait for the next frame.
static void BM_RoutineResume1k(benchmark::State& state)
{
    tessel::Engine engine;
    constexpr int Count = 1000;
    for (int i = 0; i < Count; ++i)
    {
        Ticker* ticker = engine.CreateObject("Ticker").AddComponent<Ticker>();
        ticker->StartRoutine(ticker->Loop());
    }
    engine.Step(0.001f);
    for (auto _ : state)
    {
        engine.Step(0.001f);
    }
    state.counters["perResume"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * Count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume1k)->Unit(benchmark::kMicrosecond);

// Starting a short routine that finishes at its first wait and ending it.
static void BM_RoutineStartStop(benchmark::State& state)
{
    tessel::Engine engine;
    Ticker* ticker = engine.CreateObject("Ticker").AddComponent<Ticker>();
    for (auto _ : state)
    {
        tessel::RoutineHandle handle = ticker->StartRoutine(ticker->Loop());
        ticker->StopRoutine(handle);
    }
}
BENCHMARK(BM_RoutineStartStop);
