#pragma once
// The gap rule shared by the sound manager and named scene audio: a sound of a key plays
// only when the last one of that key started more than the gap ago (the global delay when
// it is above 0, else the clip's own length); the time it plays is noted for the next.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

#include <optional>

namespace tessel::game
{
// Plays `clip` on `sfx` when the gap of `key` has passed at `now` (seconds on the clock of
// `delays`); false when it has not. Without a delay table the sound plays, with an error.
template <class DelayTable, class Key>
bool PlayAfterGap(AudioSource& sfx, const AudioClipPtr& clip, std::optional<DelayTable>& delays, const Key& key,
                  float globalDelay, float now, const SceneObject& owner)
{
    const float gap = globalDelay > 0.0f ? globalDelay : clip->GetLength();
    if (delays)
    {
        const auto last = delays->find(key);
        if (last != delays->end() && !(last->second + gap < now))
        {
            return false;
        }
        delays->insert_or_assign(typename DelayTable::key_type(key), now);
    }
    else
    {
        Log::Error("[ERROR] SoundManager Error! SoundDelayTable is nt initilized!", &owner);
    }
    sfx.PlayOneShot(clip);
    return true;
}

// Picks the clip of `key` from `clips` (the one at `index`, or a random one for a negative
// index) and plays it after its gap; false when there is no clip or the gap has not passed.
template <class ClipTable, class DelayTable, class Key>
bool PlayFromTableAfterGap(AudioSource& sfx, const ClipTable& clips, const Key& key, int index,
                           std::optional<DelayTable>& delays, float globalDelay, float now, const SceneObject& owner)
{
    const auto entry = clips.find(key);
    if (entry == clips.end())
    {
        return false;
    }
    const AudioClipPtr clip = PickClip(entry->second, index);
    return clip && PlayAfterGap(sfx, clip, delays, key, globalDelay, now, owner);
}
} // namespace tessel::game
