#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine::kit {

class NpcSoldier;
class PatrolRoute;

// Brings `count` copies of `npcPrefab` into play at its own place when it is enabled: each is
// marked spawned, given the point's hunt setting and route, set to run to its first waypoint,
// and told to take up its mode. `NPCs` lists the ones still alive.
class NpcSpawnPoint : public Behaviour {
public:
    ObjectRef npcPrefab;
    int count = 1;
    bool huntPlayer = false;
    Ref<PatrolRoute> patrolRoute;
    int firstWaypoint = 1;
    float spacing = 1.5f;  // metres between soldiers of one spawn, sideways
    std::vector<Ref<NpcSoldier>> NPCs;

    void remove(const NpcSoldier& soldier);

protected:
    void onEnable() override;

private:
    bool spawnedOnce_ = false;
};

}  // namespace engine::kit
