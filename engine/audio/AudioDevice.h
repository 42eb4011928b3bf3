#pragma once
// The sound output: opens an SDL audio device whose callback pulls 16-bit frames from an
// AudioMixer of the device's rate, which is the current mixer (AudioMixer::Current())
// while the device is open. One device at a time.
//
// Without a sound device (SDL_OpenAudioDevice fails), SDL's audio is restarted with its "dummy"
// driver, which takes the sound in real time and throws it away; one information line
// says so and everything else behaves as with a device. SDL_AUDIODRIVER picks a driver
// as usual ("disk" with SDL_DISKAUDIOFILE writes the raw output to a file).
#include "engine/audio/AudioMixer.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tessel
{
struct AudioDeviceOptions
{
    int SampleRate = 44100;
    // Frames per device buffer: the latency of a new sound is about one buffer.
    int BufferFrames = 1024;
    // Straight to the dummy driver, without a word (runs faster than real time, tools).
    bool bSilent = false;
};

class AudioDevice
{
public:
    static constexpr const char* SilentMessage = "No sound output device was found; the game runs silently";

    // Never fails; see above. Asserts when a device is already open.
    static std::unique_ptr<AudioDevice> Open(const AudioDeviceOptions& options = {});
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // The open device; nullptr when there is none.
    static AudioDevice* Current();

    AudioMixer& GetMixer() { return *Mixer; }
    // True on the dummy driver (or when not even that could be opened).
    bool IsSilent() const { return bSilent; }
    // SDL's name of the driver in use ("pulseaudio", "alsa", "dummy", "disk", ...); empty when closed.
    const std::string& GetDriverName() const { return DriverName; }
    int GetSampleRate() const { return SampleRate; }
    int GetOutputChannels() const { return Channels; }
    // While paused the output is silence and the mixer does not advance: every sound
    // resumes where it stopped (the application in the background).
    void SetPaused(bool bPaused) { bOutputPaused.store(bPaused, std::memory_order_relaxed); }
    bool IsPaused() const { return bOutputPaused.load(std::memory_order_relaxed); }

private:
    AudioDevice() = default;
    bool TryOpen(const AudioDeviceOptions& options, std::string& error);
    static void Feed(void* device, std::uint8_t* stream, int bytes);

    std::unique_ptr<AudioMixer> Mixer;
    std::vector<float> Scratch;
    std::string DriverName;
    int SampleRate = 0;
    int Channels = 0;
    std::uint32_t DeviceId = 0; // SDL's; 0 when none is open
    bool bSilent = false;
    bool bSdlAudio = false;
    std::atomic<bool> bOutputPaused{false};
};
} // namespace tessel
