/*
 * Supplies the soldier base with its faction rule and eye position, and registers its set-up
 * fields; running state such as the target is not registered.
 */
#include "platform/kit/npc/NpcSoldier.h"

#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "platform/kit/npc/NpcSpawnPoint.h"
#include "platform/kit/npc/PatrolRoute.h"

namespace engine::kit {

// Not always mutual: faction 3 is hostile to an unlisted number such as 7, while 7 falls to the
// default and is hostile to no soldier.
bool NpcSoldier::hostileTo(int other) const {
    switch (factionNum) {
    case 1: return other == 2 || other == 3;
    case 2: return other == 1 || other == 3;
    case 3: return other != 3;
    default: return false;
    }
}

// Measured along the world's vertical, so a tilted soldier keeps its eye straight above its
// position.
Vec3 NpcSoldier::eyePoint() const { return transform().position() + Vec3(0, 1, 0) * eyeHeight; }

STEADY_REGISTER(NpcSoldier) {
    r.field("factionNum", &NpcSoldier::factionNum)
        .field("eyeHeight", &NpcSoldier::eyeHeight)
        .field("sneakRangeMod", &NpcSoldier::sneakRangeMod)
        .field("huntPlayer", &NpcSoldier::huntPlayer)
        .field("ignoreFriendlyFire", &NpcSoldier::ignoreFriendlyFire)
        .field("followPlayer", &NpcSoldier::followPlayer)
        .field("followOnUse", &NpcSoldier::followOnUse)
        .field("leadPlayer", &NpcSoldier::leadPlayer)
        .field("spawned", &NpcSoldier::spawned)
        .field("patrolRoute", &NpcSoldier::patrolRoute)
        .field("firstWaypoint", &NpcSoldier::firstWaypoint)
        .field("walkOnPatrol", &NpcSoldier::walkOnPatrol)
        .field("standWatch", &NpcSoldier::standWatch);
}

}  // namespace engine::kit
