#include "platform/kit/WeaponRack.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registration.h"
#include "platform/kit/KitWeapon.h"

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
    bringOut(firstWeapon);
}

void WeaponRack::bringOut(int id) {
    current_ = id;
    for (size_t i = 0; i < weaponOrder.size(); ++i)
        if (GameObject* weapon = weaponOrder[i].get()) weapon->setActive(static_cast<int>(i) == id);
}

STEADY_REGISTER(WeaponRack) {
    r.field("weaponOrder", &WeaponRack::weaponOrder).field("firstWeapon", &WeaponRack::firstWeapon);
}

}  // namespace engine::kit
