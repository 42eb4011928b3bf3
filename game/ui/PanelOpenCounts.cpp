/*
 * Keeps one tally per class name in a single map that is created on first use and lasts for the
 * process; Note adds to it and the other methods read or empty that same map.
 */
#include "game/ui/PanelOpenCounts.h"

namespace tessel::game
{
namespace
{
std::map<std::string, int, std::less<>>& Counts()
{
    static std::map<std::string, int, std::less<>> counts;
    return counts;
}
} // namespace

void PanelOpenCounts::Note(std::string_view className)
{
    auto& counts = Counts();
    // std::less<> lets the map compare a string_view directly, so a std::string is built only for
    // a name's first opening, which stores 1; the second makes it 2.
    const auto found = counts.find(className);
    if (found != counts.end())
    {
        ++found->second;
        return;
    }
    counts.emplace(std::string(className), 1);
}

int PanelOpenCounts::Get(std::string_view className)
{
    const auto& counts = Counts();
    const auto found = counts.find(className);
    return found == counts.end() ? 0 : found->second;
}

const std::map<std::string, int, std::less<>>& PanelOpenCounts::All() { return Counts(); }

void PanelOpenCounts::Reset() { Counts().clear(); }
} // namespace tessel::game
