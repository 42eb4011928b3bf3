// The saved game as read from the preference "SI": Base64, the XOR scramble and the JSON
// record, each on its own and all three together. A record that reads must write and
// read back as the same record.
#include "FuzzSupport.h"
#include "game/core/AllSaveInfo.h"
#include "game/framework/Base64.h"
#include "game/framework/XOREncryption.h"

#include <cstdlib>

using namespace tessel;
using namespace tessel::game;

namespace
{
// The shape of a real key: a GUID and a 12-character suffix.
constexpr std::string_view Key = "0f6c35b2-58d6-4c8f-a0a3-2f1d1d3e3a11t3Ss#lQ9vXk2";

void CheckRoundTrip(const SaveInfoRead& read)
{
    if (read.Status != SaveInfoReadStatus::Record)
    {
        return;
    }
    const SaveInfoRead again = AllSaveInfo::FromStoredText(read.Info->ToStoredText(Key), Key);
    if (again.Status != SaveInfoReadStatus::Record || again.Info->Score != read.Info->Score ||
        again.Info->BestScore != read.Info->BestScore || again.Info->MaxPow != read.Info->MaxPow ||
        again.Info->CubeSaveInfos.has_value() != read.Info->CubeSaveInfos.has_value() ||
        (again.Info->CubeSaveInfos && again.Info->CubeSaveInfos->size() != read.Info->CubeSaveInfos->size()))
    {
        std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Quiet();
    const std::string_view text = fuzz::Text(data, size);
    (void)Base64::Decode(text);
    (void)XOREncryption::Decrypt(text, Key);
    CheckRoundTrip(AllSaveInfo::FromJson(text));
    CheckRoundTrip(AllSaveInfo::FromStoredText(text, Key));
    // The bytes as the JSON hidden inside a stored text: reaches the record reader through
    // the Base64 and XOR layers.
    CheckRoundTrip(AllSaveInfo::FromStoredText(XOREncryption::Encrypt(text, Key), Key));
    return 0;
}
