#pragma once
// The per-installation keys that scramble stored records: the text of the preference
// "MB280XGHJ" (a random GUID made on first use) followed by a prefix of the build
// setting SaveKeySuffix. The saved game uses the whole suffix, the preference classes
// all of it but the last character.
#include <cstddef>
#include <string>

namespace tessel::game
{
class CryptoKeys
{
public:
    static constexpr std::size_t SaveGameSuffixLength = 12;
    static constexpr std::size_t PrefsSuffixLength = 11;

    // The text under "MB280XGHJ"; when the key is absent a new GUID is stored there first.
    static std::string InstallationKeyText();
    // InstallationKeyText() followed by the first `suffixLength` characters of SaveKeySuffix.
    static std::string MakeCryptoKey(std::size_t suffixLength);
    // A random version-4 GUID in its 36-character lowercase 8-4-4-4-12 form.
    static std::string NewGuidText();
};
} // namespace tessel::game
