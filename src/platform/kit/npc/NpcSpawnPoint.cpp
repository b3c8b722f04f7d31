/*
 * Spawns a row of soldiers the first time the point is enabled and lists them until they are
 * removed. Each copy is configured while inactive, listed, activated and only then told to start
 * through SpawnNPC, so the settings are in place before its set-up runs. The damage receiver calls
 * remove when a soldier dies.
 */
#include "platform/kit/npc/NpcSpawnPoint.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "platform/kit/npc/NpcSoldier.h"
#include "platform/kit/npc/PatrolRoute.h"

namespace engine::kit {

void NpcSpawnPoint::onEnable() {
    // A wave shown twice brings its soldiers once.
    if (spawnedOnce_) return;
    // Set before the prefab is checked, so a point without one logs its error a single time.
    spawnedOnce_ = true;
    if (!npcPrefab) {
        Log::error("NpcSpawnPoint on '" + gameObject().name() + "': no npcPrefab");
        return;
    }
    Transform* parent = transform().parent();
    for (int i = 0; i < count; ++i) {
        // Centres the row on the point: three soldiers at a spacing of 1.5 stand at -1.5, 0 and
        // 1.5, two at -0.75 and 0.75.
        const float side = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * spacing;
        const Vec3 at = transform().position() + transform().right() * side;
        // Made inactive, so the soldier's own set-up sees the spawn point's settings.
        const bool wasActive = npcPrefab->activeSelf();
        npcPrefab->setActive(false);
        GameObject& made = runtime().instantiate(*npcPrefab, at, transform().rotation(), parent);
        // The prefab was switched off only for the copying and gets its earlier state back.
        npcPrefab->setActive(wasActive);
        NpcSoldier* soldier = made.getComponent<NpcSoldier>();
        if (!soldier) {
            Log::error("NpcSpawnPoint on '" + gameObject().name() + "': npcPrefab '" + npcPrefab->name() + "' has no soldier");
            runtime().destroy(made);
            // Ends the whole spawn, as further copies of the same prefab would lack the soldier
            // too.
            return;
        }
        soldier->spawned = true;
        soldier->spawnPoint.reset(this);
        soldier->huntPlayer = huntPlayer;
        soldier->patrolRoute = patrolRoute;
        soldier->firstWaypoint = firstWaypoint;
        soldier->walkOnPatrol = false;
        soldier->standWatch = false;
        NPCs.emplace_back(soldier);
        made.setActive(true);
        soldier->SpawnNPC();
    }
}

void NpcSpawnPoint::remove(const NpcSoldier& soldier) {
    // Entries whose soldier no longer exists are dropped in the same pass.
    std::erase_if(NPCs, [&soldier](const Ref<NpcSoldier>& s) { return !s || s.get() == &soldier; });
}

STEADY_REGISTER(NpcSpawnPoint) {
    r.field("npcPrefab", &NpcSpawnPoint::npcPrefab)
        .field("count", &NpcSpawnPoint::count)
        .field("huntPlayer", &NpcSpawnPoint::huntPlayer)
        .field("patrolRoute", &NpcSpawnPoint::patrolRoute)
        .field("firstWaypoint", &NpcSpawnPoint::firstWaypoint)
        .field("spacing", &NpcSpawnPoint::spacing);
}

}  // namespace engine::kit
