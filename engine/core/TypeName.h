#pragma once
// The unqualified name of a type at compile time ("GameMode" for tessel::game::GameMode).
#include <string_view>

namespace tessel
{
template <class T>
constexpr std::string_view TypeName()
{
    std::string_view name = __PRETTY_FUNCTION__;
    // g++ and clang spell the function "... TypeName() [with T = ns::Type]" / "[T = ns::Type]".
    const std::size_t start = name.find("T = ") + 4;
    std::size_t end = name.find_first_of(";]", start);
    name = name.substr(start, end - start);
    // Template arguments may hold "::" too; only the part before them is qualified.
    const std::size_t args = name.find('<');
    const std::size_t lastColon = name.substr(0, args).rfind("::");
    if (lastColon != std::string_view::npos)
    {
        name.remove_prefix(lastColon + 2);
    }
    return name;
}
} // namespace tessel
