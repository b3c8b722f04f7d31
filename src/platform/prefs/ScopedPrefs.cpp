/*
 * Swaps the process's current preference store on construction and restores the earlier one on
 * destruction.
 */
#include "platform/prefs/ScopedPrefs.h"

#include "platform/prefs/Prefs.h"

namespace engine {

ScopedPrefs::ScopedPrefs() : ScopedPrefs(PreferenceStore::inMemory()) {}

ScopedPrefs::ScopedPrefs(const std::filesystem::path& file) : ScopedPrefs(PreferenceStore::open(file)) {}

ScopedPrefs::ScopedPrefs(std::unique_ptr<PreferenceStore> store) : previous_(Prefs::uninstall()) {
    Prefs::install(std::move(store));
}

// `previous_` may be null; `Prefs::store()` then creates a fresh in-memory store on its next call.
ScopedPrefs::~ScopedPrefs() { Prefs::install(std::move(previous_)); }

PreferenceStore& ScopedPrefs::store() const { return Prefs::store(); }

}  // namespace engine
