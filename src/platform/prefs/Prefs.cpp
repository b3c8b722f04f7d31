#include "platform/prefs/Prefs.h"

#include "engine/Log.h"

namespace engine {
namespace {

struct Current {
    // Touching the log first makes it outlive this object at exit, so the store's final flush can
    // still report a failure.
    Current() { Log::enabled(); }
    std::unique_ptr<PreferenceStore> store;
};

Current& current() {
    static Current instance;
    return instance;
}

}  // namespace

PreferenceStore& Prefs::store() {
    auto& slot = current().store;
    if (!slot) slot = PreferenceStore::inMemory();
    return *slot;
}

void Prefs::install(std::unique_ptr<PreferenceStore> store) { current().store = std::move(store); }

std::unique_ptr<PreferenceStore> Prefs::uninstall() { return std::move(current().store); }

bool Prefs::installed() { return current().store != nullptr; }

}  // namespace engine
