#pragma once
// Every preference key of the game, in one place.
//
// | key               | type               | default when absent | meaning                                        |
// |-------------------|--------------------|---------------------|------------------------------------------------|
// | "SI"              | string             | absent              | the saved game: Base64 of the scrambled JSON   |
// | "MB280XGHJ"       | string             | created on first use| per-installation GUID, variable part of keys   |
// | "VibrOnOff"       | int                | 1                   | vibration on (1) / off (0)                     |
// | "SOUND_VOLUME"    | int                | 1                   | sound effects on (1) / off (0)                 |
// | "BG_MUSIC_VOLUME" | int                | 1                   | music on (1) / off (0)                         |
// | "Lang"            | int (Lang value)   | 0 (en)              | chosen language                                |
// | "LastActiveTime"  | string "MM/dd/yyyy HH:mm" | absent       | local time of the last counted visit           |
// | "VisitedTime"     | string, JSON       | absent              | counted visits per hour of the day             |
// | "EverRated"       | int                | 0                   | 1 once a store review was requested            |
// | "UseGPGS"         | int                | 1                   | sign in to the game services automatically     |
//
// The optional named-scene audio component keeps "SOUND_VOLUME" and "BG_MUSIC_VOLUME" as
// float entries (default 1) instead, plus the floats "LastActiveSFXVolume" and
// "LastActiveBGVolume" (default 1); it names those keys itself.
#include <string_view>

namespace tessel::game
{
struct Constants
{
    // The keys of Persistence and of the saved-game key.
    struct UserPrefKeys
    {
        static constexpr std::string_view UserEKey = "MB280XGHJ";
        static constexpr std::string_view Lang = "Lang";
        static constexpr std::string_view VisitedTime = "VisitedTime";
        static constexpr std::string_view LastActiveTime = "LastActiveTime";
    };

    // The keys their owners read and write directly.
    struct PrefKeys
    {
        static constexpr std::string_view SaveInfo = "SI";
        static constexpr std::string_view Vibration = "VibrOnOff";
        static constexpr std::string_view SoundVolume = "SOUND_VOLUME";
        static constexpr std::string_view MusicVolume = "BG_MUSIC_VOLUME";
        static constexpr std::string_view EverRated = "EverRated";
        static constexpr std::string_view UseGameServices = "UseGPGS";
    };
};
} // namespace tessel::game
