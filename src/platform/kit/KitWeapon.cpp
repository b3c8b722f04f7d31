#include "platform/kit/KitWeapon.h"

#include "engine/Registration.h"

namespace engine::kit {

STEADY_REGISTER(KitWeapon) {
    r.field("ammo", &KitWeapon::ammo)
        .field("bulletsLeft", &KitWeapon::bulletsLeft)
        .field("bulletsToReload", &KitWeapon::bulletsToReload);
}

}  // namespace engine::kit
