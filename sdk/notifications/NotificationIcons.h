#pragma once
// The images behind the icon names of notification records, made on a desktop from the
// icon font as PNG files in <folder>/notification-icons/ (made once, kept for later runs):
//   "ic_stat_mail"  a white envelope on transparent, the small status icon;
//   "big"           the game's icon: a white cube on a rounded square of the accent green.
// Main thread only (it draws with the engine's fonts).
#include <filesystem>
#include <map>
#include <string>

namespace tessel::sdk
{
class NotificationIcons
{
public:
    static constexpr const char* SmallIconName = "ic_stat_mail";
    static constexpr const char* LargeIconName = "big";

    // Icon name → its PNG file, for the icons that exist or could be made; failures are
    // logged and leave the icon out.
    static std::map<std::string, std::filesystem::path, std::less<>> Make(const std::filesystem::path& folder);
};
} // namespace tessel::sdk
