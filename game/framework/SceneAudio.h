#pragma once
// The clips of one scene for the named-sound manager (Audio): placed once in a scene,
// set in the scene. Clips take part by their names: "S_<Type>" or "S_<Type>_<anything>"
// is a clip of type <Type>; other clips are ignored.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <string>
#include <string_view>

namespace tessel::game
{
class SceneAudio : public Component
{
public:
    AudioClipList AllClips;
    AudioClipPtr BGMusic; // may be empty

    // The type name of a clip called `clipName`: the part after "S_" up to the next
    // underscore (the whole rest when there is none, or when it comes first); empty for a
    // name without the prefix.
    static std::string TypeNameOf(std::string_view clipName);
};
} // namespace tessel::game
