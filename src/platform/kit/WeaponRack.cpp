/*
 * Keeps the object of one weapon active and swaps it for another through a timed routine. Requests
 * by slot or by direction end in selectWeapon, which refuses or starts switchTo; that routine
 * disables the weapon in hand, waits, and lets bringOut flip the objects. Only bringOut moves
 * current_, so during the wait the weapon being put away still counts as the one in hand.
 */
#include "platform/kit/WeaponRack.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registration.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "platform/kit/KitWeapon.h"
#include "platform/render/Camera.h"

namespace engine::kit {

KitWeapon* WeaponRack::weaponAt(int id) const {
    if (id < 0 || static_cast<size_t>(id) >= weaponOrder.size()) return nullptr;
    GameObject* weapon = weaponOrder[static_cast<size_t>(id)].get();
    return weapon ? weapon->getComponentInChildren<KitWeapon>(true) : nullptr;
}

void WeaponRack::start() {
    if (!weaponAt(firstWeapon))
        Log::error("WeaponRack on '" + gameObject().name() + "': no weapon in slot " + std::to_string(firstWeapon) +
                   " of " + std::to_string(weaponOrder.size()));
    // Runs even after the error above: an id outside the rack then deactivates the object in every
    // slot.
    bringOut(firstWeapon);
}

void WeaponRack::onDisable() {
    // A switch cut short by deactivation leaves the weapon that was put away ready again.
    if (switching_)
        if (KitWeapon* weapon = currentWeapon()) weapon->setEnabled(true);
    // Left set, the flag would make selectWeapon refuse every later request, since the interrupted
    // routine no longer clears it.
    switching_ = false;
}

void WeaponRack::bringOut(int id) {
    current_ = id;
    switchedAt_ = time().timeExact();
    for (size_t i = 0; i < weaponOrder.size(); ++i)
        if (GameObject* weapon = weaponOrder[i].get()) weapon->setActive(static_cast<int>(i) == id);
}

bool WeaponRack::selectWeapon(int id) {
    if (switching_ || !isActiveAndEnabled() || id == currentWeaponIndex() || !weaponAt(id)) return false;
    startRoutine(switchTo(id));
    return true;
}

bool WeaponRack::nextWeapon() { return selectNeighbour(1); }
bool WeaponRack::previousWeapon() { return selectNeighbour(-1); }

bool WeaponRack::selectNeighbour(int step) {
    const int slots = static_cast<int>(weaponOrder.size());
    // Stops one short of a full circle, so the weapon in hand is not offered to itself; a rack of
    // one slot returns false.
    for (int i = 1; i < slots; ++i) {
        // Adding slots before the second % keeps the index from going negative, since % takes the
        // sign of its left side: stepping back from slot 0 of 4 gives -1, then 3.
        const int id = ((currentWeaponIndex() + step * i) % slots + slots) % slots;
        if (weaponAt(id)) return selectWeapon(id);
    }
    return false;
}

Routine WeaponRack::switchTo(int id) {
    switching_ = true;
    setAiming(false);
    KitWeapon* away = currentWeapon();
    if (away) away->setEnabled(false);
    co_await seconds(switchTime);
    // Enabled again before its object goes inactive, so the weapon can be used when it is next
    // brought out.
    if (away) away->setEnabled(true);
    bringOut(id);
    switching_ = false;
}

void WeaponRack::setAiming(bool aiming) {
    aiming_ = aiming;
    const KitWeapon* weapon = currentWeapon();
    // Only the picture depends on imageZoom; aiming_ is also true for a weapon without it.
    showZoom(aiming && weapon && weapon->imageZoom);
}

void WeaponRack::showZoom(bool zoom) {
    if (zoomImage) zoomImage->setActive(zoom);
    // The weapon camera usually holds the rack itself: switching its camera off hides the weapon
    // without putting the rack and the weapon in hand away (which would end the aim at once).
    if (GameObject* view = weaponCamera.get()) {
        if (Camera* camera = view->getComponent<Camera>()) camera->setEnabled(!zoom);
        else view->setActive(!zoom);
    }
}

STEADY_REGISTER(WeaponRack) {
    r.field("weaponOrder", &WeaponRack::weaponOrder)
        .field("firstWeapon", &WeaponRack::firstWeapon)
        .field("switchTime", &WeaponRack::switchTime)
        .field("zoomImage", &WeaponRack::zoomImage)
        .field("weaponCamera", &WeaponRack::weaponCamera)
        .method("SelectWeapon", static_cast<bool (WeaponRack::*)(int)>(&WeaponRack::selectWeapon))
        .method("NextWeapon", &WeaponRack::nextWeapon)
        .method("PreviousWeapon", &WeaponRack::previousWeapon);
}

}  // namespace engine::kit
