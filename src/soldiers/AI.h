#pragma once
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "platform/kit/npc/NpcSoldier.h"
#include "platform/physics/PhysicsTypes.h"

namespace engine::kit {
class KitWeapon;
class PlayerMotor;
class WeaponRack;
}  // namespace engine::kit

// One soldier's mind. So far: how it notices its target, by sight within its working range
// and in front of it, or by hearing a recent loud shot (`CanSeeTarget`).
class AI : public engine::kit::NpcSoldier {
public:
    engine::Ref<engine::kit::PlayerMotor> playerMotor;
    engine::Ref<engine::kit::WeaponRack> weaponRack;
    engine::Ref<engine::kit::KitWeapon> currentWeapon;
    float attackRange = 30;
    float attackRangeAmt = 30;
    float listenRange = 30;
    double spawnTime = -16;
    double timeout = 0;
    engine::Vec3 upVec{0, 1, 0};

    bool targetVisible = false;
    bool heardTarget = false;
    bool pursueTarget = false;
    bool sightBlocked = false;
    engine::Vec3 targetPos{0};
    float targetDistance = 0;
    engine::Vec3 targetDirection{0};
    std::vector<engine::RaycastHit> hits;
    engine::RaycastHit attackHit;

    // The sight and hearing test, run by every look-around step and attack cycle.
    void CanSeeTarget();

private:
    // True when the soldier heard the player this time (no sight test follows).
    bool checkPlayer(double now);
    void look(double now);
};
