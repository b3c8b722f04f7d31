#include "platform/kit/npc/NpcRoster.h"

#include <algorithm>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "platform/kit/npc/NpcSoldier.h"
#include "platform/kit/player/PlayerMotor.h"

namespace engine::kit {

NpcRoster* NpcRoster::find(Runtime& runtime) {
    GameObject* holder = runtime.find(objectName);
    return holder ? holder->getComponent<NpcRoster>() : nullptr;
}

PlayerMotor* NpcRoster::motor() {
    if (!playerMotor) playerMotor.reset(runtime().findObjectOfType<PlayerMotor>());
    return playerMotor.get();
}

void NpcRoster::add(NpcSoldier& soldier) {
    // A soldier already listed is left alone, so adding it twice does no harm.
    if (std::none_of(Npcs.begin(), Npcs.end(), [&](const Ref<NpcSoldier>& s) { return s.get() == &soldier; }))
        Npcs.emplace_back(soldier);
}

void NpcRoster::remove(const NpcSoldier& soldier) {
    std::erase_if(Npcs, [&soldier](const Ref<NpcSoldier>& s) { return s.get() == &soldier; });
}

void NpcRoster::FindClosestTarget(GameObject& npc, NpcSoldier& searcher, const Vec3& position, float distance, int faction) {
    NpcSoldier* nearest = nullptr;
    // Starting from the range lets one comparison check both limit and nearness; a soldier exactly
    // at the range is not taken.
    float nearestDistance = distance;
    for (const Ref<NpcSoldier>& entry : Npcs) {
        NpcSoldier* other = entry.get();
        if (!other || other == &searcher || &other->gameObject() == &npc || !other->isActiveAndEnabled()) continue;
        if (!searcher.hostileTo(other->factionNum)) continue;
        const float d = glm::distance(position, other->transform().position());
        if (d < nearestDistance) {
            nearest = other;
            nearestDistance = d;
        }
    }

    PlayerMotor* player = motor();
    if (player && player->gameObject().activeInHierarchy()) {
        float range = distance;
        // With a distance of 40 and a modifier of 0.4, a crouching player is noticed within 16 and
        // a prone one within 12; a player already heard keeps the full 40.
        if (!searcher.heardPlayer) {
            if (player->crouched())
                range = distance * searcher.sneakRangeMod;
            else if (player->prone())
                range = distance * searcher.sneakRangeMod * 0.75f;
        }
        const float d = glm::distance(position, player->transform().position());
        // Hunting ignores both the distance and any nearer soldier. Otherwise the faction passed
        // in decides, not the searcher's factionNum, so a caller must keep the two in step.
        const bool takePlayer = searcher.huntPlayer || (faction != 1 && d < range && (!nearest || d < nearestDistance));
        if (takePlayer) {
            searcher.target.reset(&player->gameObject());
            searcher.targetEyeHeight = 0.25f * player->capsuleHeight();
            searcher.TargetAIComponent.reset();
            return;
        }
    }
    if (!nearest) return;
    searcher.TargetAIComponent.reset(nearest);
    searcher.targetEyeHeight = nearest->eyeHeight;
    searcher.target.reset(&nearest->gameObject());
    // Written for a soldier target only; choosing the player leaves the stored position as it was.
    searcher.lastVisibleTargetPosition = nearest->transform().position() + nearest->transform().up() * nearest->eyeHeight;
}

void NpcRoster::MoveOrder(const Vec3& point) {
    bool spoken = false;
    for (const Ref<NpcSoldier>& entry : Npcs) {
        NpcSoldier* soldier = entry.get();
        if (!soldier || !soldier->isActiveAndEnabled() || soldier->factionNum != 1 || soldier->leadPlayer) continue;
        if (!soldier->followPlayer && !soldier->orderedMove) continue;
        soldier->orderedMove = true;
        soldier->cancelRotate = true;
        soldier->startPosition = point;
        soldier->followPlayer = false;
        if (!spoken) spoken = soldier->speakMoveOrder();
    }
}

STEADY_REGISTER(NpcRoster) { r.field("playerMotor", &NpcRoster::playerMotor); }

}  // namespace engine::kit
