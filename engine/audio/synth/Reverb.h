#pragma once
// A small stereo room (parallel damped combs into series all-passes, per channel with
// slightly different lengths so the two sides decorrelate). Process returns the wet part.
#include <vector>

namespace tessel::synth
{
class Reverb
{
public:
    // `roomSize` in [0, 1] sets the decay, `damping` in [0, 1] how fast highs die.
    Reverb(float sampleRate, float roomSize = 0.7f, float damping = 0.4f);

    void Process(float inLeft, float inRight, float& outLeft, float& outRight);

private:
    struct Comb
    {
        std::vector<float> Buffer;
        int Index = 0;
        float Store = 0.0f;
        float Process(float x, float feedback, float damping);
    };
    struct AllPass
    {
        std::vector<float> Buffer;
        int Index = 0;
        float Process(float x);
    };
    struct Channel
    {
        Comb Combs[4];
        AllPass AllPasses[2];
    };

    Channel Sides[2];
    float Feedback;
    float Damping;
};
} // namespace tessel::synth
