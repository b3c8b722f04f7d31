#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "platform/physics/PhysicsTypes.h"

namespace engine::kit {

class NpcSpawnPoint;
class PatrolRoute;

// What the kit knows of a soldier: the fields its roster, gun, damage receiver and spawn
// points read and write. The game's soldier behaviour derives from it and does the thinking.
//
// Factions: 1 the player's side (hostile to 2 and 3, and to the player once the player has
// hurt it), 2 enemy (hostile to the player, 1 and 3), 3 hostile to everyone but 3; any other
// number is hostile to the player only.
class NpcSoldier : public Behaviour {
public:
    // The sight mask: layers 0, 10, 11, 13 and 20.
    static constexpr LayerMask kSightMask = (1u << 0) | (1u << 10) | (1u << 11) | (1u << 13) | (1u << 20);

    int factionNum = 1;
    float eyeHeight = 0.4f;
    float sneakRangeMod = 0.4f;
    bool huntPlayer = false;
    bool heardPlayer = false;
    bool playerAttacked = false;
    bool ignoreFriendlyFire = false;
    bool damaged = false;
    double attackedTime = -16;  // game time of the latest hit
    double attackTime = -16;    // game time of the latest shot plus 2

    // The target: the player, the player's lean point or another soldier's object.
    ObjectRef target;
    Ref<NpcSoldier> TargetAIComponent;  // set when the target is a soldier
    float targetEyeHeight = 0;
    Vec3 lastVisibleTargetPosition{0};
    LayerMask searchMask = kSightMask;
    bool playerIsBehind = false;

    // Commands.
    bool followPlayer = false;
    bool followOnUse = false;
    bool orderedMove = false;
    bool leadPlayer = false;
    bool cancelRotate = false;
    Vec3 startPosition{0};

    // Set by the spawn point that made the soldier.
    bool spawned = false;
    Ref<NpcSpawnPoint> spawnPoint;
    Ref<PatrolRoute> patrolRoute;
    int firstWaypoint = 1;
    bool walkOnPatrol = true;
    bool standWatch = false;

    // The player's use action orders this soldier to follow or hold.
    bool takesOrders() const { return factionNum == 1 && followOnUse; }
    bool hostileToPlayer() const { return factionNum != 1 || playerAttacked; }
    bool hostileTo(int otherFaction) const;
    Vec3 eyePoint() const;

    // The soldier takes up its mode (watch, patrol, hunt); the game's behaviour decides how.
    virtual void SpawnNPC() {}
    // One of a group ordered to move speaks its line; false when it has none to speak.
    virtual bool speakMoveOrder() { return false; }
};

}  // namespace engine::kit
