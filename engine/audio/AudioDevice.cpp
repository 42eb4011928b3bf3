/*
 * Opens SDL's audio output, falls back to the dummy driver when that fails, and converts the
 * mixer's stereo floats to the device's format. Open runs TryOpen once or twice, then publishes
 * the device and, if an output opened, its mixer. From then on SDL's audio thread calls Feed,
 * which pulls frames from the mixer, while other threads reach the same mixer through
 * AudioMixer::Current(). The destructor detaches the callback before anything it uses goes away.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

namespace tessel
{
namespace
{
// Does not own the device: the caller of Open does, and the destructor clears this pointer.
AudioDevice* OpenDevice = nullptr;
} // namespace

AudioDevice* AudioDevice::Current() { return OpenDevice; }

std::unique_ptr<AudioDevice> AudioDevice::Open(const AudioDeviceOptions& options)
{
    assert(OpenDevice == nullptr && "one audio device at a time");
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<AudioDevice> device(new AudioDevice());
    std::string error;
    if (options.bSilent)
    {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        device->TryOpen(options, error);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        device->bSilent = true;
    }
    else if (!device->TryOpen(options, error))
    {
        // No usable output: the dummy driver keeps the whole audio path running, unheard.
        // The hint wins over SDL_AUDIODRIVER for this one start and is dropped again.
        if (device->bSdlAudio)
        {
            // SDL chooses its driver when the audio subsystem starts, so it must be stopped before
            // the hint can take effect. Clearing the flag keeps the destructor from stopping it a
            // second time if the restart fails.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            device->bSdlAudio = false;
        }
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        std::string dummyError;
        device->TryOpen(options, dummyError);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        device->bSilent = true;
        Log::Info(SilentMessage);
    }
    else
    {
        device->bSilent = device->DriverName == "dummy";
    }
    if (!device->Mixer)
    {
        // Not even the dummy driver: sources still work, nothing pulls their frames.
        device->Mixer = std::make_unique<AudioMixer>(options.SampleRate);
    }
    else
    {
        // Only a mixer that something pulls from becomes current; in one that is never rendered,
        // voices would never reach their end.
        AudioMixer::SetCurrent(device->Mixer.get());
    }
    OpenDevice = device.get();
    return device;
}

// Each flag is set as soon as its stage succeeds, so after a failure the caller and the destructor
// undo only what was started. Mixer stays null unless the whole opening succeeds.
bool AudioDevice::TryOpen(const AudioDeviceOptions& options, std::string& error)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        error = SDL_GetError();
        return false;
    }
    bSdlAudio = true;
    if (Mix_OpenAudio(options.SampleRate, AUDIO_S16SYS, AudioMixer::OutputChannels, options.BufferFrames) != 0)
    {
        error = Mix_GetError();
        return false;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // The device may run at another rate or channel count than requested, so the mixer is built
    // for the actual rate to keep the pitch right.
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || frequency <= 0 || channels <= 0)
    {
        error = Mix_GetError();
        // Closed here because bOpen is still false and the destructor would skip it.
        Mix_CloseAudio();
        return false;
    }
    bOpen = true;
    SampleRate = frequency;
    Format = format;
    Channels = channels;
    const char* driver = SDL_GetCurrentAudioDriver();
    DriverName = driver ? driver : "";
    Mixer = std::make_unique<AudioMixer>(frequency);
    Scratch.assign(static_cast<std::size_t>(std::max(options.BufferFrames, 256)) * AudioMixer::OutputChannels, 0.0f);
    // SDL_mixer's own channels would be mixed on top with clipping; the engine mixes alone.
    Mix_AllocateChannels(0);
    // This comes last because Feed may run on the audio thread from here on and reads Mixer,
    // Scratch, Format and Channels.
    Mix_HookMusic(&AudioDevice::Feed, this);
    return true;
}

AudioDevice::~AudioDevice()
{
    if (bOpen)
    {
        // Once the hook is removed Feed is no longer called, so the mixer and the scratch buffer
        // can be destroyed.
        Mix_HookMusic(nullptr, nullptr);
        Mix_CloseAudio();
    }
    if (AudioMixer::Current() == Mixer.get())
    {
        AudioMixer::SetCurrent(nullptr);
    }
    if (bSdlAudio)
    {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // SDL is shut down completely only when no other subsystem, such as video, is still in
        // use.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        {
            SDL_Quit();
        }
    }
    if (OpenDevice == this)
    {
        OpenDevice = nullptr;
    }
}

void AudioDevice::Feed(void* opaque, std::uint8_t* stream, int bytes)
{
    // Runs on SDL's audio thread.
    auto* device = static_cast<AudioDevice*>(opaque);
    const int channels = device->Channels;
    const bool bFloat = device->Format == AUDIO_F32SYS;
    const int sampleBytes = bFloat ? 4 : 2;
    if ((!bFloat && device->Format != AUDIO_S16SYS) || device->IsPaused())
    {
        std::memset(stream, 0, static_cast<std::size_t>(bytes));
        return;
    }
    // For example, 4096 bytes of 16-bit stereo are 1024 frames. A request larger than the scratch
    // buffer is rendered in several chunks.
    int frames = bytes / (sampleBytes * channels);
    const int chunk = static_cast<int>(device->Scratch.size()) / AudioMixer::OutputChannels;
    std::uint8_t* write = stream;
    while (frames > 0)
    {
        const int count = std::min(frames, chunk);
        float* mixed = device->Scratch.data();
        device->Mixer->Render(mixed, count);
        for (int f = 0; f < count; ++f)
        {
            const float left = mixed[2 * f];
            const float right = mixed[2 * f + 1];
            for (int c = 0; c < channels; ++c)
            {
                float value = 0.0f;
                if (channels == 1)
                {
                    // A mono device gets the average of both sides; with more than two channels,
                    // those after the first two stay silent.
                    value = 0.5f * (left + right);
                }
                else if (c < 2)
                {
                    value = c == 0 ? left : right;
                }
                if (bFloat)
                {
                    std::memcpy(write, &value, sizeof(float));
                }
                else
                {
                    // The clamp keeps the rounded value inside the 16-bit range.
                    const auto sample = static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
                    std::memcpy(write, &sample, sizeof(sample));
                }
                write += sampleBytes;
            }
        }
        frames -= count;
    }
}
} // namespace tessel
