/*
 * Feeds one mono input to both sides, where four combs run in parallel, their outputs are summed,
 * and the sum passes through two all-pass stages in turn. Each stage keeps its past in a circular
 * buffer as long as its delay, so samples must be processed in order and one Reverb serves a
 * single stream.
 */
#include "engine/audio/synth/Reverb.h"

#include <algorithm>
#include <cmath>

namespace tessel::synth
{
namespace
{
// Delay lengths in samples at 44.1 kHz, mutually prime-ish so echoes do not line up.
constexpr int CombLengths[4] = {1116, 1277, 1422, 1617};
constexpr int AllPassLengths[2] = {556, 341};
// Added to each delay of the second side: its first comb is 1139 samples long against 1116.
constexpr int StereoSpread = 23;
} // namespace

float Reverb::Comb::Process(float x, float feedback, float damping)
{
    const float out = Buffer[static_cast<std::size_t>(Index)];
    // A low-pass inside the feedback loop: highs lose more on every pass. With damping 0, Store is
    // simply the delayed sample.
    Store = out * (1.0f - damping) + Store * damping;
    // Overwriting the slot just read makes the delay exactly Buffer.size() samples.
    Buffer[static_cast<std::size_t>(Index)] = x + Store * feedback;
    Index = Index + 1 == static_cast<int>(Buffer.size()) ? 0 : Index + 1;
    return out;
}

float Reverb::AllPass::Process(float x)
{
    const float delayed = Buffer[static_cast<std::size_t>(Index)];
    // A single input of 1 comes out as -1 at once, as 1 after one buffer length, then as 0.5,
    // halving on each further pass.
    const float out = delayed - x;
    Buffer[static_cast<std::size_t>(Index)] = x + delayed * 0.5f;
    Index = Index + 1 == static_cast<int>(Buffer.size()) ? 0 : Index + 1;
    return out;
}

// Feedback runs from 0.7 to 0.98, staying below 1 so that echoes die away; the default room size
// of 0.7 gives 0.896.
Reverb::Reverb(float sampleRate, float roomSize, float damping)
    : Feedback(0.7f + 0.28f * std::clamp(roomSize, 0.0f, 1.0f)), Damping(0.4f * std::clamp(damping, 0.0f, 1.0f))
{
    const float scale = sampleRate / 44100.0f;
    for (int side = 0; side < 2; ++side)
    {
        const int spread = side * StereoSpread;
        for (int i = 0; i < 4; ++i)
        {
            // At 22050 Hz the 1116-sample delay becomes 558. The minimum of 1 matters because
            // Process reads a slot without checking for an empty buffer.
            const auto length = static_cast<std::size_t>(std::max(1.0f, std::round((CombLengths[i] + spread) * scale)));
            Sides[side].Combs[i].Buffer.assign(length, 0.0f);
        }
        for (int i = 0; i < 2; ++i)
        {
            const auto length = static_cast<std::size_t>(std::max(1.0f, std::round((AllPassLengths[i] + spread) * scale)));
            Sides[side].AllPasses[i].Buffer.assign(length, 0.0f);
        }
    }
}

void Reverb::Process(float inLeft, float inRight, float& outLeft, float& outRight)
{
    // Both sides hear the same mono input, as in a room; the different lengths make width.
    const float input = (inLeft + inRight) * 0.015f;
    float* outs[2] = {&outLeft, &outRight};
    for (int side = 0; side < 2; ++side)
    {
        Channel& channel = Sides[side];
        float sum = 0.0f;
        for (Comb& comb : channel.Combs)
        {
            sum += comb.Process(input, Feedback, Damping);
        }
        for (AllPass& allPass : channel.AllPasses)
        {
            sum = allPass.Process(sum);
        }
        *outs[side] = sum;
    }
}
} // namespace tessel::synth
