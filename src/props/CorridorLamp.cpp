/*
 * Breaks a hanging lamp when the receiver registered here for HangingLamp finds one on its target
 * and calls Crushing. That call counts the target, starts the effects and swaps the mesh. The item
 * listed in awake is unlisted at the break, so itemid must not change in between.
 */
#include "props/CorridorLamp.h"

#include "engine/Registration.h"
#include "platform/anim/Animation.h"
#include "platform/kit/ShotReceivers.h"
#include "platform/render/MeshRenderer.h"
#include "props/PropBreak.h"

void CorridorLamp::awake() {
    prop_break::listItem(itemid);
    prop_break::tunePitch(gameObject(), 0.8f, 1.2f, random());
}

void CorridorLamp::Crushing() {
    // Holds the item list and the wave count to one change per lamp, however often it is hit.
    if (Crushed) return;
    Crushed = true;
    prop_break::unlistItem(itemid);
    prop_break::countTarget();
    if (auto* swing = getComponent<engine::Animation>()) swing->play();
    prop_break::playSound(gameObject());
    if (FX) FX->setActive(true);
    // Without these references the lamp still counts as broken but keeps its look.
    if (!NormalMesh || !BrokenMesh) return;
    if (auto* renderer = NormalMesh->getComponent<engine::MeshRenderer>()) {
        renderer->mesh = BrokenMesh;
        // The broken mesh brings its own colours: nothing of the lit bulb's glow stays.
        renderer->materials.clear();
    }
}

namespace {

bool breakLamp(engine::GameObject& target) {
    auto* lamp = target.getComponent<CorridorLamp>();
    if (!lamp) return false;
    lamp->Crushing();
    return true;
}

[[maybe_unused]] const bool hooked =
    engine::kit::ShotReceivers::add(engine::kit::ShotReceiver::HangingLamp, &breakLamp);

}  // namespace

STEADY_REGISTER(CorridorLamp) {
    r.field("NormalMesh", &CorridorLamp::NormalMesh)
        .field("BrokenMesh", &CorridorLamp::BrokenMesh)
        .field("FX", &CorridorLamp::FX)
        .field("excludedTags", &CorridorLamp::excludedTags)
        .field("itemid", &CorridorLamp::itemid)
        .method("Crushing", &CorridorLamp::Crushing);
}
