#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine::kit {

class KitWeapon;

// The player's weapons in their order: slot i holds the weapon object of weapon id i (empty
// slots allowed). The rack brings out `firstWeapon` when it starts; the level sets that index
// before then. Only the weapon brought out is active.
class WeaponRack : public Behaviour {
public:
    std::vector<ObjectRef> weaponOrder;
    int firstWeapon = 0;

    // The kit weapon in slot `id`; nullptr for an empty slot or an id outside the rack.
    KitWeapon* weaponAt(int id) const;
    // The slot of the weapon in hand: `firstWeapon` until the rack has started.
    int currentWeaponIndex() const { return current_ >= 0 ? current_ : firstWeapon; }
    KitWeapon* currentWeapon() const { return weaponAt(currentWeaponIndex()); }

protected:
    void start() override;

private:
    void bringOut(int id);

    int current_ = -1;
};

}  // namespace engine::kit
