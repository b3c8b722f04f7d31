#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine::kit {

class NpcSoldier;
class PlayerMotor;

// The soldiers in play, on the scene object "NPC Manager". Soldiers append themselves; the
// damage receiver takes out the dead. Entries whose soldier is gone count as absent.
class NpcRoster : public Behaviour {
public:
    static constexpr const char* objectName = "NPC Manager";

    std::vector<Ref<NpcSoldier>> Npcs;
    Ref<PlayerMotor> playerMotor;  // found in the scene on first use when unset

    // The roster of the scene, or nullptr.
    static NpcRoster* find(Runtime& runtime);

    void add(NpcSoldier& soldier);
    void remove(const NpcSoldier& soldier);

    // Picks the searcher's target within `distance` of `position`: the nearest soldier of a
    // hostile faction (earlier in the list on a tie), or the player when the searcher hunts
    // the player, or is not of faction 1 and has the player strictly nearer than both that
    // soldier and the range (cut to `sneakRangeMod` of it against a crouching player, and a
    // further 0.75 prone, unless the player was heard). Nothing changes when neither is found.
    void FindClosestTarget(GameObject& npc, NpcSoldier& searcher, const Vec3& position, float distance, int faction);

    // Every following or ordered soldier of faction 1 but a lead walks to `point`; the first of
    // them with a line to speak speaks it.
    void MoveOrder(const Vec3& point);

private:
    PlayerMotor* motor();
};

}  // namespace engine::kit
