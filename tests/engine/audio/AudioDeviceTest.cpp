// The sound device under SDL's "disk" driver, which writes the raw output to a file, and
// the silent fallback. These run a few real-time audio callbacks: the disk driver is
// told to wait 1 ms per 512-frame buffer, and every wait below polls the mixer's own
// frame count, bounded by a generous limit that only a broken device reaches.
#include "engine/audio/AudioDevice.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/AudioTestClips.h"
#include "tests/engine/prefs/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

using namespace tessel;
using tessel::test::TempFolder;
using tessel::test::ToneClip;

namespace
{
constexpr int BufferFrames = 512;

// Sets an environment variable for the life of the object.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* name, const std::string& value) : Name(name)
    {
        if (const char* old = std::getenv(name))
        {
            Old = old;
            bHadOld = true;
        }
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment()
    {
        if (bHadOld)
        {
            setenv(Name, Old.c_str(), 1);
        }
        else
        {
            unsetenv(Name);
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* Name;
    std::string Old;
    bool bHadOld = false;
};

// Polls until `done` or the limit; false when the limit was reached.
template <class F>
bool PollUntil(F&& done)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > limit)
        {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::vector<std::int16_t> ReadSamples(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / sizeof(std::int16_t));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(std::int16_t));
    return samples;
}

int CountLoud(const std::vector<std::int16_t>& samples, int threshold)
{
    int loud = 0;
    for (std::int16_t s : samples)
    {
        loud += std::abs(static_cast<int>(s)) > threshold ? 1 : 0;
    }
    return loud;
}

struct DiskAudioTest : ::testing::Test
{
    TempFolder Folder;
    std::filesystem::path OutputFile = Folder.Path() / "output.raw";
    ScopedEnvironment Driver{"SDL_AUDIODRIVER", "disk"};
    ScopedEnvironment File{"SDL_DISKAUDIOFILE", OutputFile.string()};
    ScopedEnvironment Delay{"SDL_DISKAUDIODELAY", "1"};

    // Plays `clip` on a source of `volume` and closes the device once the mixer has gone
    // two buffers past the clip's end (so its frames have been handed to the driver).
    void PlayThroughDevice(const AudioClipPtr& clip, float volume)
    {
        LogCapture quiet;
        std::unique_ptr<AudioDevice> device = AudioDevice::Open({44100, BufferFrames});
        ASSERT_EQ(device->GetDriverName(), "disk");
        ASSERT_FALSE(device->IsSilent());
        ASSERT_EQ(AudioMixer::Current(), &device->GetMixer());
        Engine engine;
        AudioSource* source = engine.CreateObject("Speaker").AddComponent<AudioSource>();
        source->SetVolume(volume);
        const std::uint64_t start = device->GetMixer().GetRenderedFrames();
        source->PlayOneShot(clip);
        const auto needed = start + static_cast<std::uint64_t>(clip->GetFrameCount() + 3 * BufferFrames);
        EXPECT_TRUE(PollUntil([&] { return device->GetMixer().GetRenderedFrames() >= needed; }));
        EXPECT_EQ(device->GetMixer().GetVoiceCount(), 0);
        device.reset();
        EXPECT_EQ(AudioMixer::Current(), nullptr);
    }
};
} // namespace

TEST_F(DiskAudioTest, APlayedClipReachesTheOutput)
{
    const AudioClipPtr clip = ToneClip("tone", 0.05f, 440.0f, 0.5f);
    PlayThroughDevice(clip, 1.0f);
    const std::vector<std::int16_t> samples = ReadSamples(OutputFile);
    ASSERT_GE(samples.size(), 2u * static_cast<std::size_t>(clip->GetFrameCount()));
    // Over three quarters of a sine's samples are above 0.35 of its peak, on both
    // channels: more than one loud sample per frame of the clip.
    EXPECT_GT(CountLoud(samples, static_cast<int>(0.35f * 0.5f * 32767.0f)), clip->GetFrameCount());
}

TEST_F(DiskAudioTest, AClipOnAMutedSourceDoesNot)
{
    PlayThroughDevice(ToneClip("tone", 0.05f, 440.0f, 0.5f), 0.0f);
    const std::vector<std::int16_t> samples = ReadSamples(OutputFile);
    ASSERT_GE(samples.size(), 2u * 2205u);
    EXPECT_EQ(CountLoud(samples, 0), 0);
}

TEST_F(DiskAudioTest, APausedDeviceOutputsSilenceAndResumesTheSoundWhereItStopped)
{
    LogCapture quiet;
    std::unique_ptr<AudioDevice> device = AudioDevice::Open({44100, BufferFrames});
    ASSERT_EQ(device->GetDriverName(), "disk");
    Engine engine;
    AudioSource* source = engine.CreateObject("Speaker").AddComponent<AudioSource>();
    const AudioClipPtr clip = ToneClip("tone", 0.05f, 440.0f, 0.5f);
    const auto bytesNow = [&]
    { return std::filesystem::exists(OutputFile) ? std::filesystem::file_size(OutputFile) : std::uintmax_t{0}; };
    device->SetPaused(true);
    // A buffer the audio thread was mixing as the pause came may still be counted: two more
    // buffers of output go by before the count is taken.
    const std::uintmax_t settling = bytesNow();
    EXPECT_TRUE(PollUntil([&] { return bytesNow() >= settling + 2u * BufferFrames * 2u * sizeof(std::int16_t); }));
    const std::uint64_t start = device->GetMixer().GetRenderedFrames();
    source->PlayOneShot(clip);
    // Three buffers of output go by while paused.
    const std::uintmax_t before = bytesNow();
    EXPECT_TRUE(PollUntil([&] { return bytesNow() >= before + 3u * BufferFrames * 2u * sizeof(std::int16_t); }));
    EXPECT_EQ(device->GetMixer().GetRenderedFrames(), start);
    EXPECT_EQ(device->GetMixer().GetVoiceCount(), 1);

    device->SetPaused(false);
    const auto needed = start + static_cast<std::uint64_t>(clip->GetFrameCount() + 3 * BufferFrames);
    EXPECT_TRUE(PollUntil([&] { return device->GetMixer().GetRenderedFrames() >= needed; }));
    device.reset();
    const std::vector<std::int16_t> samples = ReadSamples(OutputFile);
    const std::size_t pausedSamples = static_cast<std::size_t>(before / sizeof(std::int16_t)) + 3u * BufferFrames * 2u;
    ASSERT_GT(samples.size(), pausedSamples);
    EXPECT_EQ(CountLoud(std::vector<std::int16_t>(samples.begin(), samples.begin() + pausedSamples), 0), 0);
    EXPECT_GT(CountLoud(samples, static_cast<int>(0.35f * 0.5f * 32767.0f)), clip->GetFrameCount());
}

TEST(AudioDevice, WithoutAUsableDeviceTheGameRunsSilentlyOnTheDummyDriverAndSaysSoOnce)
{
    ScopedEnvironment driver("SDL_AUDIODRIVER", "no-such-driver");
    LogCapture capture;
    std::unique_ptr<AudioDevice> device = AudioDevice::Open({44100, BufferFrames});
    // Sources have their mixer at once; the outcome is said on this thread once taken.
    EXPECT_EQ(AudioMixer::Current(), &device->GetMixer());
    EXPECT_TRUE(capture.Records().empty());
    device->WaitUntilOpen();
    EXPECT_TRUE(device->Poll());
    EXPECT_TRUE(device->IsSilent());
    EXPECT_EQ(device->GetDriverName(), "dummy");
    EXPECT_EQ(capture.Records().size(), 1u);
    EXPECT_EQ(capture.Count(LogLevel::Info, AudioDevice::SilentMessage), 1);
    // The dummy driver pulls frames like a real one.
    ASSERT_EQ(AudioMixer::Current(), &device->GetMixer());
    EXPECT_TRUE(PollUntil([&] { return device->GetMixer().GetRenderedFrames() >= 2 * BufferFrames; }));
    device.reset();

    // The fallback leaves the driver choice as it was: the next open tries again.
    ScopedEnvironment disk("SDL_AUDIODRIVER", "disk");
    TempFolder folder;
    ScopedEnvironment file("SDL_DISKAUDIOFILE", (folder.Path() / "out.raw").string());
    std::unique_ptr<AudioDevice> again = AudioDevice::Open({44100, BufferFrames});
    EXPECT_EQ(again->GetDriverName(), "disk");
    again.reset();

    // Asked to be silent, it takes the dummy driver whatever is set, and says nothing.
    capture.Clear();
    std::unique_ptr<AudioDevice> silent = AudioDevice::Open({44100, BufferFrames, true});
    EXPECT_TRUE(silent->Poll()) << "opened before Open returns";
    EXPECT_TRUE(silent->IsSilent());
    EXPECT_EQ(silent->GetDriverName(), "dummy");
    EXPECT_EQ(AudioMixer::Current(), &silent->GetMixer());
    EXPECT_TRUE(capture.Records().empty());
}
