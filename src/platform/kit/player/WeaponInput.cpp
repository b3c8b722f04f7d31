/*
 * Passes held fire on every frame, and turns held reload and switch buttons into single presses by
 * comparing them with the previous running frame.
 */
#include "platform/kit/player/WeaponInput.h"

#include "engine/Registration.h"
#include "engine/Time.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/WeaponRack.h"
#include "platform/kit/player/InputState.h"

namespace engine::kit {

void WeaponInput::update() {
    const InputState* in = input.get();
    WeaponRack* weapons = rack.get();
    if (!in || !weapons || time().timeScale() <= 0) return;
    // Fetched before any switch, so fire and reload go to the weapon held when the frame began.
    KitWeapon* weapon = weapons->currentWeapon();
    if (weapon && in->fire()) weapon->fire();
    if (weapon && in->reload() && !reloadWasHeld_) weapon->reload();
    if (in->nextWeapon() && !nextWasHeld_) weapons->nextWeapon();
    if (in->previousWeapon() && !previousWasHeld_) weapons->previousWeapon();
    // Recorded even without a weapon, so a reload button already held does not reload one picked
    // up later.
    reloadWasHeld_ = in->reload();
    nextWasHeld_ = in->nextWeapon();
    previousWasHeld_ = in->previousWeapon();
}

STEADY_REGISTER(WeaponInput) {
    r.field("input", &WeaponInput::input).field("rack", &WeaponInput::rack);
}

}  // namespace engine::kit
