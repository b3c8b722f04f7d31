#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine::kit {

class KitWeapon;

// The player's weapons in their order: slot i holds the weapon object of weapon id i (empty
// slots allowed). The rack brings out `firstWeapon` when it starts; the level sets that index
// before then. Only the weapon brought out is active.
//
// Switching puts the weapon in hand away (it cannot fire from then on), waits `switchTime`
// and brings the new one out. Aiming a weapon flagged for image zoom shows `zoomImage` (the
// scope picture) and hides `weaponCamera` until the aim ends.
class WeaponRack : public Behaviour {
public:
    std::vector<ObjectRef> weaponOrder;
    int firstWeapon = 0;
    float switchTime = 0.5f;
    ObjectRef zoomImage;
    ObjectRef weaponCamera;

    // The kit weapon in slot `id`; nullptr for an empty slot or an id outside the rack.
    KitWeapon* weaponAt(int id) const;
    // The slot of the weapon in hand: `firstWeapon` until the rack has started.
    int currentWeaponIndex() const { return current_ >= 0 ? current_ : firstWeapon; }
    KitWeapon* currentWeapon() const { return weaponAt(currentWeaponIndex()); }

    // Starts switching to slot `id`; false for an empty slot, the weapon in hand, or while a
    // switch runs.
    bool selectWeapon(int id);
    // The next (or previous) slot holding a weapon, wrapping around.
    bool nextWeapon();
    bool previousWeapon();
    bool isSwitching() const { return switching_; }
    // Game time the weapon in hand was brought out.
    double lastSwitchTime() const { return switchedAt_; }

    void setAiming(bool aiming);
    bool isAiming() const { return aiming_; }

protected:
    void start() override;
    void onDisable() override;

private:
    void bringOut(int id);
    bool selectNeighbour(int step);
    Routine switchTo(int id);
    void showZoom(bool zoom);

    int current_ = -1;
    bool switching_ = false;
    bool aiming_ = false;
    double switchedAt_ = 0;
};

}  // namespace engine::kit
