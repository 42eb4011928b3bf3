#include "engine/audio/AudioDevice.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

namespace tessel
{
namespace
{
AudioDevice* OpenDevice = nullptr;
} // namespace

AudioDevice* AudioDevice::Current() { return OpenDevice; }

std::unique_ptr<AudioDevice> AudioDevice::Open(const AudioDeviceOptions& options)
{
    assert(OpenDevice == nullptr && "one audio device at a time");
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
        AudioMixer::SetCurrent(device->Mixer.get());
    }
    OpenDevice = device.get();
    return device;
}

bool AudioDevice::TryOpen(const AudioDeviceOptions& options, std::string& error)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        error = SDL_GetError();
        return false;
    }
    bSdlAudio = true;
    SDL_AudioSpec desired{};
    desired.freq = options.SampleRate;
    desired.format = AUDIO_S16SYS;
    desired.channels = static_cast<Uint8>(AudioMixer::OutputChannels);
    desired.samples = static_cast<Uint16>(std::clamp(options.BufferFrames, 64, 8192));
    desired.callback = &AudioDevice::Feed;
    desired.userdata = this;
    SDL_AudioSpec obtained{};
    // The mixer runs at whatever rate and channel count the device likes best; SDL converts
    // the sample format, so the callback always writes 16-bit samples.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &desired, &obtained,
                                                     SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (id == 0)
    {
        error = SDL_GetError();
        return false;
    }
    if (obtained.freq <= 0 || obtained.channels == 0)
    {
        error = "the audio device reports no sample rate or channels";
        SDL_CloseAudioDevice(id);
        return false;
    }
    DeviceId = id;
    SampleRate = obtained.freq;
    Channels = obtained.channels;
    const char* driver = SDL_GetCurrentAudioDriver();
    DriverName = driver ? driver : "";
    Mixer = std::make_unique<AudioMixer>(SampleRate);
    Scratch.assign(static_cast<std::size_t>(std::max<int>(obtained.samples, 256)) * AudioMixer::OutputChannels, 0.0f);
    // Everything the callback reads is in place: the device starts playing.
    SDL_PauseAudioDevice(id, 0);
    return true;
}

AudioDevice::~AudioDevice()
{
    if (DeviceId != 0)
    {
        // Returns once the callback has run for the last time.
        SDL_CloseAudioDevice(DeviceId);
    }
    if (AudioMixer::Current() == Mixer.get())
    {
        AudioMixer::SetCurrent(nullptr);
    }
    if (bSdlAudio)
    {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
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
    if (device->IsPaused())
    {
        std::memset(stream, 0, static_cast<std::size_t>(bytes));
        return;
    }
    int frames = bytes / static_cast<int>(sizeof(std::int16_t) * static_cast<std::size_t>(channels));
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
                    value = 0.5f * (left + right);
                }
                else if (c < 2)
                {
                    value = c == 0 ? left : right;
                }
                const auto sample = static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
                std::memcpy(write, &sample, sizeof(sample));
                write += sizeof(sample);
            }
        }
        frames -= count;
    }
}
} // namespace tessel
