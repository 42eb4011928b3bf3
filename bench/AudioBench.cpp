// Cost of the game's synthesised sounds (rendered on a worker once they can be heard), and the
// mixer's cost per device buffer.
#include "engine/audio/AudioMixer.h"
#include "game/sound/GameSoundBank.h"
#include "game/sound/SoundRecipes.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace tessel;

// Every clip (music on a second thread), as the tests render them.
static void BM_RenderGameSounds(benchmark::State& state)
{
    for (auto _ : state)
    {
        game::GameSoundClips clips = game::RenderGameSounds(44100);
        benchmark::DoNotOptimize(clips.Music.data());
    }
}
BENCHMARK(BM_RenderGameSounds)->Unit(benchmark::kMillisecond);

// What the game renders for its music: the one track that plays.
static void BM_RenderMusicTrack(benchmark::State& state)
{
    for (auto _ : state)
    {
        AudioClipPtr track = game::sound::MakeMusicTrack(44100, 0);
        benchmark::DoNotOptimize(track.get());
    }
}
BENCHMARK(BM_RenderMusicTrack)->Unit(benchmark::kMillisecond);

static void BM_RenderMusicTracks(benchmark::State& state)
{
    for (auto _ : state)
    {
        AudioClipList tracks = game::sound::MakeMusicTracks(44100);
        benchmark::DoNotOptimize(tracks.data());
    }
}
BENCHMARK(BM_RenderMusicTracks)->Unit(benchmark::kMillisecond);

static void BM_RenderEffects(benchmark::State& state)
{
    for (auto _ : state)
    {
        // Each temporary clip list lives until the end of its statement, so the time covers
        // freeing the samples as well as rendering them.
        benchmark::DoNotOptimize(game::sound::MakeClickClips(44100).data());
        benchmark::DoNotOptimize(game::sound::MakeLaunchClips(44100).data());
        benchmark::DoNotOptimize(game::sound::MakeHitClips(44100).data());
        benchmark::DoNotOptimize(game::sound::MakeMergeClips(44100).data());
        benchmark::DoNotOptimize(game::sound::MakeDoublerClips(44100).data());
        benchmark::DoNotOptimize(game::sound::MakeBombClips(44100).data());
    }
}
BENCHMARK(BM_RenderEffects)->Unit(benchmark::kMillisecond);

// One 1024-frame device buffer with the looping music and `range(0)` one-shots playing.
static void BM_MixerBuffer(benchmark::State& state)
{
    // Static, so the clips are rendered once per process; the library calls this function several
    // times for every argument while it looks for an iteration count.
    static const AudioClipList music = game::sound::MakeMusicTracks(44100);
    static const AudioClipList hits = game::sound::MakeHitClips(44100);
    AudioMixer mixer(44100);
    std::vector<float> out(1024 * AudioMixer::OutputChannels);
    mixer.Play(1, 1.0f, music[0], true);
    for (auto _ : state)
    {
        state.PauseTiming();
        // One-shots end as buffers are rendered, so the field of voices is topped up before each
        // one: with an argument of 8 it returns to 9, the music included. The loop relies on
        // PlayOneShot raising the count.
        while (mixer.GetVoiceCount() < 1 + state.range(0))
        {
            // The voice count doubles as a rotating clip index, and the modulo keeps it within the
            // list, which must not be empty.
            mixer.PlayOneShot(2, 1.0f, hits[static_cast<std::size_t>(mixer.GetVoiceCount()) % hits.size()]);
        }
        state.ResumeTiming();
        // Render is given frames, while the buffer holds 1024 samples for each output channel.
        mixer.Render(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixerBuffer)->Arg(0)->Arg(8)->Arg(31)->Unit(benchmark::kMicrosecond);
