#pragma once
// Kinds of message the info panel can show; the values are stable numbers.
namespace tessel::game
{
enum class InfoPanelType
{
    NO_ADS = 0,
    NO_INTERNET = 2,
    COMING_SOON = 3,
    ERROR = 4,
    NO_LEVELS = 5
};
} // namespace tessel::game
