/*
 * Finds the player's weapon inventory at the start and, on the first valid touch, marks one weapon
 * there as owned.
 */
#include "weapons/TriggerWeapon.h"

#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "platform/physics/Collider.h"
#include "weapons/weaponselector.h"

void TriggerWeapon::start() {
    if (!player) player.reset(runtime().find("playerController"));
    if (player) inventory.reset(player->getComponent<weaponselector>());
}

void TriggerWeapon::onTriggerEnter(engine::Collider& other) {
    if (taken_ || !other.gameObject().compareTag("Player") || !inventory) return;
    // Tested before `taken_` is set: a number outside the list changes nothing, and the pickup
    // stays.
    if (weaponNumber < 0 || weaponNumber >= static_cast<int>(inventory->HaveWeapons.size())) return;
    // Keeps a second player collider from repeating the pickup.
    taken_ = true;
    inventory->HaveWeapons[static_cast<size_t>(weaponNumber)] = true;
    inventory->playSwithSound();
    runtime().destroy(gameObject());
}

STEADY_REGISTER(TriggerWeapon) {
    r.field("weaponNumber", &TriggerWeapon::weaponNumber).field("player", &TriggerWeapon::player);
}
