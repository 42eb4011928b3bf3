#pragma once
// The preferences the game reads and writes, through one current store. Until Open() or
// OpenInMemory() is called, and again after Close(), the first use starts an empty
// in-memory store, so code and tests that never open one work without touching any file.
// Main thread only.
#include "engine/prefs/PrefStore.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace tessel
{
class Prefs
{
public:
    // Makes `folder`/prefs.db the current store, with the fallbacks of PrefStore::OpenInFolder.
    static void Open(const std::filesystem::path& folder);
    static void OpenInMemory();
    // Drops the current store; every write has already reached its file.
    static void Close();
    // Puts `store` in place of the current one and hands back the previous (maybe null).
    static std::unique_ptr<PrefStore> Exchange(std::unique_ptr<PrefStore> store);
    // The current store, started in memory when none is set.
    static PrefStore& Store();
    static bool IsPersistent() { return Store().IsPersistent(); }

    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0)
    {
        return Store().GetInt(key, defaultValue);
    }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f)
    {
        return Store().GetFloat(key, defaultValue);
    }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {})
    {
        return Store().GetString(key, defaultValue);
    }
    static void SetInt(std::string_view key, std::int32_t value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    // See PrefStore::CheckpointIfDue: for a moment when nothing waits on the store.
    static void CheckpointIfDue() { Store().CheckpointIfDue(); }
};
} // namespace tessel
