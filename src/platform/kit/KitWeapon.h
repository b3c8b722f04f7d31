#pragma once
#include "engine/Behaviour.h"

namespace engine::kit {

// One weapon of the player's kit, as far as the level flow sees it: its rounds. `ammo` is the
// spare rounds carried, `bulletsLeft` the rounds in the magazine and `bulletsToReload` the
// magazine's size. A weapon starts with a full magazine unless its scene data says otherwise.
class KitWeapon : public Behaviour {
public:
    int ammo = 0;
    int bulletsLeft = 10;
    int bulletsToReload = 10;

    // Neither a round in the magazine nor a spare one.
    bool outOfRounds() const { return ammo <= 0 && bulletsLeft <= 0; }
};

}  // namespace engine::kit
