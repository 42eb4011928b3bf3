/*
 * Puts a new in-memory store into Prefs and keeps the displaced one in Previous; nested instances
 * must end in reverse order.
 */
#include "engine/prefs/ScopedInMemoryPrefs.h"

#include "engine/prefs/Prefs.h"

#include <utility>

namespace tessel
{
ScopedInMemoryPrefs::ScopedInMemoryPrefs() : Previous(Prefs::Exchange(PrefStore::CreateInMemory())) {}

ScopedInMemoryPrefs::~ScopedInMemoryPrefs() { Prefs::Exchange(std::move(Previous)); }
} // namespace tessel
