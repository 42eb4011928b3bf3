/*
 * Times single float draws between -1 and 1, building the generator outside the loop.
 */
#include "engine/core/Random.h"

#include <benchmark/benchmark.h>

static void BM_RandomFloatRange(benchmark::State& state)
{
    tessel::Random random(1);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(random.Range(-1.0f, 1.0f));
    }
}
BENCHMARK(BM_RandomFloatRange);
