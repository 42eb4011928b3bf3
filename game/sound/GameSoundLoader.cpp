/*
 * Advances the rendering one step per Update: at most one job runs on a worker, its future is
 * polled, and the result is stored by the thread that calls Update. Finished work is taken before
 * new work is started, so a job that ends frees its slot for the next one in the same call. The
 * component disables itself once both results are in or the output is known to be silent.
 */
#include "game/sound/GameSoundLoader.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "game/framework/SoundManager.h"
#include "game/framework/TesselSounds.h"
#include "game/sound/BackgroundWork.h"
#include "game/sound/SoundRecipes.h"

#include <cassert>
#include <chrono>

namespace tessel::game
{
namespace
{
template <class T>
bool IsReady(const std::future<T>& future)
{
    // Waiting on a future without a shared state is undefined, so valid() comes first; the zero
    // timeout makes this a poll.
    return future.valid() && future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}
} // namespace

GameSoundLoader::GameSoundLoader() : RenderMusicTrack(&sound::MakeMusicTrack) {}

std::optional<bool> GameSoundLoader::IsOutputAudible() const
{
    AudioMixer* mixer = AudioMixer::Current();
    if (!mixer)
    {
        return false;
    }
    AudioDevice* device = AudioDevice::Current();
    if (!device || &device->GetMixer() != mixer)
    {
        // A mixer of its own (tests, tools): whatever plays is taken.
        return true;
    }
    if (!device->Poll())
    {
        return std::nullopt;
    }
    return !device->IsSilent();
}

void GameSoundLoader::Update()
{
    if (!bPastFirstUpdate)
    {
        bPastFirstUpdate = true;
        return;
    }
    TakeFinished(false);
    if (bEffectsIn && bMusicIn)
    {
        SetEnabled(false);
        return;
    }
    const std::optional<bool> bAudible = IsOutputAudible();
    if (!bAudible)
    {
        return;
    }
    if (!*bAudible)
    {
        // The output stays silent for good: nothing will ever need a clip.
        SetEnabled(false);
        return;
    }
    StartWanted(AudioMixer::Current()->GetSampleRate());
}

void GameSoundLoader::StartWanted(int sampleRate)
{
    SoundManager* sounds = Sounds.Get();
    TesselSounds* bank = Bank.Get();
    if (!sounds || !bank || IsRendering())
    {
        return;
    }
    // The effects first: they are short, and the sounds of play.
    if (!bEffectsIn)
    {
        // With effects at volume 0 this falls through, so the music may be rendered first and the
        // effects later.
        if (sounds->SFCVolume() != 0)
        {
            Effects = RunInBackground([render = RenderEffects, sampleRate] { return render(sampleRate); });
            return;
        }
    }
    const int index = bank->MusicIndex;
    if (!bMusicIn && index >= 0 && sounds->BGMusicVolume() != 0)
    {
        // Kept so that the track lands in the slot it was rendered for, even if the bank's index
        // changes meanwhile.
        MusicIndex = index;
        Music = RunInBackground([render = RenderMusicTrack, sampleRate, index] { return render(sampleRate, index); });
    }
}

void GameSoundLoader::TakeFinished(bool bWait)
{
    if (bWait)
    {
        // wait() leaves the result in the future, so the branches below collect it just as they do
        // after a poll.
        if (Effects.valid())
        {
            Effects.wait();
        }
        if (Music.valid())
        {
            Music.wait();
        }
    }
    SoundManager* sounds = Sounds.Get();
    TesselSounds* bank = Bank.Get();
    if (IsReady(Effects))
    {
        GameSoundClips clips = Effects.get();
        bEffectsIn = true;
        if (bank)
        {
            // The effects come with an empty Music list; without this copy the fill would drop the
            // bank's music slots, and the size check below would then discard the track.
            clips.Music = bank->UIMusic;
            FillSoundBank(*bank, clips);
            // A manager that has its table gets the one with the clips in.
            if (sounds && sounds->TypeClipTable)
            {
                sounds->SetSoundsTable(bank->MakeTable(), nullptr);
            }
        }
    }
    if (IsReady(Music))
    {
        AudioClipPtr track = Music.get();
        bMusicIn = true;
        if (bank && static_cast<std::size_t>(MusicIndex) < bank->UIMusic.size())
        {
            bank->UIMusic[static_cast<std::size_t>(MusicIndex)] = track;
        }
        if (sounds)
        {
            // Starts the track on the music source; the table stays as it is.
            sounds->SetSoundsTable(sounds->TypeClipTable, std::move(track));
        }
    }
}

void GameSoundLoader::WaitForRendering() { TakeFinished(true); }
} // namespace tessel::game
