// Language files: the JSON form (Locale_xx.json) and the binary form (Locale_xx.bytes),
// read into a LocaleData and turned into the dictionary the game looks texts up in. The
// first byte picks the form.
#include "FuzzSupport.h"
#include "game/framework/LocaleData.h"
#include "game/framework/SaveLoadData.h"

#include <map>
#include <span>

using namespace tessel;
using namespace tessel::game;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Quiet();
    if (size == 0)
    {
        return 0;
    }
    const std::optional<LocaleData> locale =
        (data[0] & 1) != 0 ? SaveLoadData::FromJsonText<LocaleData>(fuzz::Text(data + 1, size - 1), "Locale_fuzz.json")
                           : SaveLoadData::FromByteArray<LocaleData>(std::span<const std::uint8_t>(data + 1, size - 1));
    if (locale)
    {
        std::map<std::string, std::string, std::less<>> texts;
        for (const std::optional<LocaleEntry>& entry : locale->Data)
        {
            if (entry && !entry->SID.empty())
            {
                texts.insert_or_assign(entry->SID, entry->LString);
            }
        }
        // What is read writes back and reads again as the same.
        const std::optional<LocaleData> again =
            SaveLoadData::FromByteArray<LocaleData>(SaveLoadData::ToByteArray(*locale));
        if (!again || again->LanguageCode != locale->LanguageCode || again->Data.size() != locale->Data.size())
        {
            std::abort();
        }
    }
    return 0;
}
