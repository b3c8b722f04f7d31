/*
 * Looks up the player's weapon inventory once at the start, then hands it the ammunition on the
 * first touch by a "Player" collider.
 */
#include "weapons/TriggerClip.h"

#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "platform/physics/Collider.h"
#include "weapons/weaponselector.h"

void TriggerClip::start() {
    // A player set in the scene data wins over the lookup by name.
    if (!player) player.reset(runtime().find("playerController"));
    if (player) inventory.reset(player->getComponent<weaponselector>());
}

void TriggerClip::onTriggerEnter(engine::Collider& other) {
    // Without an inventory the pickup stays in place and does nothing.
    if (taken_ || !other.gameObject().compareTag("Player") || !inventory) return;
    taken_ = true;  // the player's colliders may all enter in one step: one pickup each
    inventory->PickAmmo(weaponNumber, ammo);
    inventory->playSwithSound();
    runtime().destroy(gameObject());
}

STEADY_REGISTER(TriggerClip) {
    r.field("weaponNumber", &TriggerClip::weaponNumber)
        .field("ammo", &TriggerClip::ammo)
        .field("player", &TriggerClip::player);
}
