#pragma once
// For tests: a fresh, empty in-memory preference store is current while this lives; the
// store that was current before comes back afterwards, untouched.
#include "engine/prefs/PrefStore.h"

#include <memory>

namespace tessel
{
class ScopedInMemoryPrefs
{
public:
    ScopedInMemoryPrefs();
    ~ScopedInMemoryPrefs();
    ScopedInMemoryPrefs(const ScopedInMemoryPrefs&) = delete;
    ScopedInMemoryPrefs& operator=(const ScopedInMemoryPrefs&) = delete;

private:
    std::unique_ptr<PrefStore> Previous;
};
} // namespace tessel
