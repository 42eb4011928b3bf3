#pragma once
// How many times each kind of panel has opened in this process, by the panel's class name
// ("WowPanel", "RevivePanel", ...). Every accepted Panel::Show counts one, so a new kind of
// panel is counted without more code. Run summaries read it; tests reset it.
#include <map>
#include <string>
#include <string_view>

namespace tessel::game
{
class PanelOpenCounts
{
public:
    static void Note(std::string_view className);
    // 0 for a class that never opened.
    static int Get(std::string_view className);
    // Every class that opened, in name order.
    static const std::map<std::string, int, std::less<>>& All();
    static void Reset();
};
} // namespace tessel::game
