#pragma once
#include "platform/prefs/PreferenceStore.h"

#include <filesystem>
#include <memory>

namespace engine {

// Makes a store the current one (`Prefs::store()`) for its lifetime, then closes it (flushing)
// and puts the previous one back. For tests: each gets its own saved data.
class ScopedPrefs {
public:
    ScopedPrefs();  // a fresh in-memory store
    explicit ScopedPrefs(const std::filesystem::path& file);
    explicit ScopedPrefs(std::unique_ptr<PreferenceStore> store);
    ~ScopedPrefs();
    ScopedPrefs(const ScopedPrefs&) = delete;
    ScopedPrefs& operator=(const ScopedPrefs&) = delete;

    PreferenceStore& store() const;

private:
    std::unique_ptr<PreferenceStore> previous_;
};

}  // namespace engine
