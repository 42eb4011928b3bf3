#pragma once
// The sound output: an SDL audio device whose callback pulls 16-bit stereo frames from an
// AudioMixer of the requested rate (SDL converts them to what the hardware takes), which is
// the current mixer (AudioMixer::Current()) from Open on. One device at a time.
//
// Open returns at once: the device opens on a thread of its own, because asking for a sound
// server and giving up on one can take a tenth of a second. Until it is open nothing pulls
// the mixer, so what sources start meanwhile sounds once it is. The main thread learns how
// the open went from Poll (called once a frame by whoever needs to know), or from the
// accessors that wait for it.
//
// Without a sound device (the open fails), SDL's audio is restarted with its "dummy"
// driver, which takes the sound in real time and throws it away; one information line
// says so and everything else behaves as with a device. SDL_AUDIODRIVER picks a driver
// as usual ("disk" with SDL_DISKAUDIOFILE writes the raw output to a file).
#include "engine/audio/AudioMixer.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tessel
{
struct AudioDeviceOptions
{
    int SampleRate = 44100;
    // Frames per device buffer: the latency of a new sound is about one buffer.
    int BufferFrames = 1024;
    // Straight to the dummy driver, at once and without a word (runs faster than real time, tools).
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

    // Main thread. True once the open has ended (the fallback taken and said, when needed);
    // false while it is still going on. Never blocks.
    bool Poll();
    // Main thread: blocks until the open has ended, then as Poll.
    void WaitUntilOpen();

    AudioMixer& GetMixer() { return *Mixer; }
    // The rate asked for in the options: the mixer's, whatever the hardware runs at.
    int GetSampleRate() const { return SampleRate; }
    // True on the dummy driver (or when not even that could be opened). Waits for the open.
    bool IsSilent();
    // SDL's name of the driver in use ("pulseaudio", "alsa", "dummy", "disk", ...); empty when
    // none could be opened. Waits for the open.
    const std::string& GetDriverName();
    // While paused the output is silence and the mixer does not advance: every sound
    // resumes where it stopped (the application in the background).
    void SetPaused(bool bPaused) { bOutputPaused.store(bPaused, std::memory_order_relaxed); }
    bool IsPaused() const { return bOutputPaused.load(std::memory_order_relaxed); }

private:
    AudioDevice() = default;
    bool TryOpen(const AudioDeviceOptions& options, std::string& error);
    // On the main thread: takes the dummy driver, the hint set for this one start only.
    void OpenDummy(const AudioDeviceOptions& options);
    void FinishOpen();
    static void Feed(void* device, std::uint8_t* stream, int bytes);

    AudioDeviceOptions Options;
    std::unique_ptr<AudioMixer> Mixer;
    std::vector<float> Scratch;
    std::string DriverName;
    int SampleRate = 0;
    std::uint32_t DeviceId = 0; // SDL's; 0 when none is open
    bool bSilent = false;
    bool bSdlAudio = false;
    bool bOpenFailed = false; // set by the opening thread
    bool bSettled = false;    // the main thread has taken the outcome
    std::thread Opener;
    std::atomic<bool> bOpenerDone{false};
    std::atomic<bool> bOutputPaused{false};
};
} // namespace tessel
