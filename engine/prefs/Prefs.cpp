#include "engine/prefs/Prefs.h"

#include <utility>

namespace tessel
{
namespace
{
std::unique_ptr<PrefStore>& Current()
{
    static std::unique_ptr<PrefStore> store;
    return store;
}
} // namespace

void Prefs::Open(const std::filesystem::path& folder)
{
    // The old store closes first so that reopening the same file never sees two connections.
    Current().reset();
    Current() = PrefStore::OpenInFolder(folder);
}

void Prefs::OpenInMemory() { Current() = PrefStore::CreateInMemory(); }

void Prefs::Close() { Current().reset(); }

std::unique_ptr<PrefStore> Prefs::Exchange(std::unique_ptr<PrefStore> store)
{
    std::swap(Current(), store);
    return store;
}

PrefStore& Prefs::Store()
{
    std::unique_ptr<PrefStore>& store = Current();
    if (!store)
    {
        store = PrefStore::CreateInMemory();
    }
    return *store;
}
} // namespace tessel
