#pragma once
#include "platform/prefs/PreferenceStore.h"

#include <memory>

namespace engine {

// The process's current preference store, behind the game's static progress accessors. The app
// installs the store of its data folder at start-up; until then (and in tests that install
// nothing) a fresh in-memory store stands in. Main thread only.
class Prefs {
public:
    static PreferenceStore& store();
    // Replaces the current store; the one replaced is flushed and closed.
    static void install(std::unique_ptr<PreferenceStore> store);
    // Hands the current store back to the caller (null if none was in use).
    static std::unique_ptr<PreferenceStore> uninstall();
    static bool installed();
};

}  // namespace engine
