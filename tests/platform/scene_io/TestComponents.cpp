/*
 * Makes the test components known to the loader by name: the strings given here are the keys and
 * method names that scene data uses and error messages repeat.
 */
#include "TestComponents.h"

#include <array>

#include "engine/Registration.h"

std::span<const engine::EnumName<Kind>> enumNames(Kind) {
    // Static, because the returned span points into the array.
    static constexpr std::array<engine::EnumName<Kind>, 3> names{
        {{"Plain", Kind::Plain}, {"Explosive", Kind::Explosive}, {"Fragile", Kind::Fragile}}};
    return names;
}

// The counters awakes and enables are left out, so scene data cannot set them.
STEADY_REGISTER(Probe) {
    r.field("hits", &Probe::hits)
        .field("label", &Probe::label)
        .field("partner", &Probe::partner)
        .field("buddy", &Probe::buddy);
}

STEADY_REGISTER(ProgressBar) { r.field("value", &ProgressBar::value); }

STEADY_REGISTER(Loading) {
    r.field("loadingBar", &Loading::loadingBar).method("LoadLevel", &Loading::LoadLevel).method("Show", &Loading::Show);
}

STEADY_REGISTER(Clicker) { r.field("onClick", &Clicker::onClick); }

STEADY_REGISTER(Spawner) {
    r.field("waves", &Spawner::waves)
        .field("kind", &Spawner::kind)
        .field("tint", &Spawner::tint)
        .field("offset", &Spawner::offset)
        .field("turn", &Spawner::turn)
        .field("target", &Spawner::target, engine::Required)
        .field("spawn", &Spawner::spawn);
}
