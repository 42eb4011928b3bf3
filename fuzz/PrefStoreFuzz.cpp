// The preference store opened on a damaged prefs.db: whatever the file holds, the store
// opens (in place, moved aside, or in memory), reads, and takes a write that the next open
// reads back.
#include "FuzzSupport.h"
#include "engine/prefs/PrefStore.h"

#include <cstdlib>
#include <system_error>

using namespace tessel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Quiet();
    const std::filesystem::path folder = fuzz::ScratchFolder() / "store";
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder);
    fuzz::WriteBytes(folder / PrefStore::FileName, fuzz::Text(data, size));
    {
        std::unique_ptr<PrefStore> store = PrefStore::OpenInFolder(folder);
        (void)store->GetString("SI");
        (void)store->GetInt("Lang", 0);
        (void)store->GetFloat("SOUND_VOLUME", 1.0f);
        if (!store->IsPersistent())
        {
            std::abort(); // a folder we can write to always gives a file store
        }
        store->SetString("SI", "after");
    }
    if (PrefStore::OpenInFolder(folder)->GetString("SI") != "after")
    {
        std::abort();
    }
    return 0;
}
