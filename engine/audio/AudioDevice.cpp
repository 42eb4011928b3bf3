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
// Does not own the device: the caller of Open does, and the destructor clears this pointer.
AudioDevice* OpenDevice = nullptr;
} // namespace

AudioDevice* AudioDevice::Current() { return OpenDevice; }

std::unique_ptr<AudioDevice> AudioDevice::Open(const AudioDeviceOptions& options)
{
    assert(OpenDevice == nullptr && "one audio device at a time");
    std::unique_ptr<AudioDevice> device(new AudioDevice());
    device->Options = options;
    device->SampleRate = options.SampleRate;
    device->Mixer = std::make_unique<AudioMixer>(options.SampleRate);
    AudioMixer::SetCurrent(device->Mixer.get());
    OpenDevice = device.get();
    if (options.bSilent)
    {
        // The dummy driver opens in well under a millisecond.
        device->OpenDummy(options);
        device->bSettled = true;
        return device;
    }
    const auto open =
        [raw = device.get()]
        {
            std::string error;
            if (!raw->TryOpen(raw->Options, error))
            {
                // Giving up on a driver is the slow part (SDL stops its device-watching
                // thread); it is done here, and the main thread opens the dummy driver.
                if (raw->bSdlAudio)
                {
                    SDL_QuitSubSystem(SDL_INIT_AUDIO);
                    raw->bSdlAudio = false;
                }
                raw->bOpenFailed = true;
            }
#ifndef __EMSCRIPTEN__
            // SDL keeps its error text in data of the calling thread, which only threads
            // it made itself give back on their own.
            SDL_TLSCleanup();
#endif
            raw->bOpenerDone.store(true, std::memory_order_release);
        };
#ifdef __EMSCRIPTEN__
    // A page has no threads; opening the browser's audio context does not wait on anything.
    open();
#else
    device->Opener = std::thread(open);
#endif
    return device;
}

void AudioDevice::OpenDummy(const AudioDeviceOptions& options)
{
    // The hint wins over SDL_AUDIODRIVER for this one start and is dropped again; hints are
    // SDL's global state, so this happens on the main thread only.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    std::string error;
    if (!TryOpen(options, error))
    {
        // Not even the dummy driver: sources keep their state, nothing pulls their frames.
        if (bSdlAudio)
        {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            bSdlAudio = false;
        }
        AudioMixer::SetCurrent(nullptr);
    }
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    bSilent = true;
}

void AudioDevice::FinishOpen()
{
    if (Opener.joinable()) // not in the browser build, which opens without a thread
    {
        Opener.join();
    }
    bSettled = true;
    if (bOpenFailed)
    {
        // No usable output: the dummy driver keeps the whole audio path running, unheard.
        OpenDummy(Options);
        Log::Info(SilentMessage);
    }
    else
    {
        bSilent = DriverName == "dummy";
    }
}

bool AudioDevice::Poll()
{
    if (!bSettled && bOpenerDone.load(std::memory_order_acquire))
    {
        FinishOpen();
    }
    return bSettled;
}

void AudioDevice::WaitUntilOpen()
{
    if (!bSettled)
    {
        FinishOpen();
    }
}

bool AudioDevice::IsSilent()
{
    WaitUntilOpen();
    return bSilent;
}

const std::string& AudioDevice::GetDriverName()
{
    WaitUntilOpen();
    return DriverName;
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
    // No changes allowed: SDL converts the mixer's rate and channels to the hardware's, so
    // the mixer can exist, at its rate, before the device does.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &desired, &obtained, 0);
    if (id == 0)
    {
        error = SDL_GetError();
        return false;
    }
    DeviceId = id;
    const char* driver = SDL_GetCurrentAudioDriver();
    DriverName = driver ? driver : "";
    Scratch.assign(static_cast<std::size_t>(std::max<int>(obtained.samples, 256)) * AudioMixer::OutputChannels, 0.0f);
    // Everything the callback reads is in place: the device starts playing.
    SDL_PauseAudioDevice(id, 0);
    return true;
}

AudioDevice::~AudioDevice()
{
    if (Opener.joinable())
    {
        Opener.join();
    }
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
    if (device->IsPaused())
    {
        std::memset(stream, 0, static_cast<std::size_t>(bytes));
        return;
    }
    std::uint8_t* write = stream;
    int frames = bytes / static_cast<int>(sizeof(std::int16_t) * AudioMixer::OutputChannels);
    const int chunk = static_cast<int>(device->Scratch.size()) / AudioMixer::OutputChannels;
    while (frames > 0)
    {
        const int count = std::min(frames, chunk);
        float* mixed = device->Scratch.data();
        device->Mixer->Render(mixed, count);
        for (int i = 0; i < count * AudioMixer::OutputChannels; ++i)
        {
            const auto sample = static_cast<std::int16_t>(std::lround(std::clamp(mixed[i], -1.0f, 1.0f) * 32767.0f));
            std::memcpy(write, &sample, sizeof(sample));
            write += sizeof(sample);
        }
        frames -= count;
    }
}
} // namespace tessel
