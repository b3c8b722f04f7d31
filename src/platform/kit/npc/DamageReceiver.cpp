#include "platform/kit/npc/DamageReceiver.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "platform/kit/npc/NpcRoster.h"
#include "platform/kit/npc/NpcSoldier.h"
#include "platform/kit/npc/NpcSpawnPoint.h"
#include "platform/kit/player/PlayerMotor.h"
#include "platform/nav/NavMeshAgent.h"

namespace engine::kit {
namespace {

// Written before main by the game's soldier library, read-only afterwards.
DamageReceiver::DeathReport& deathReport() {
    // A local static exists from the first call on, so a static initialiser in another source file
    // can set it whatever the order of initialisation.
    static DamageReceiver::DeathReport report = nullptr;
    return report;
}

DamageReceiver::PartMultiplier& partMultiplier() {
    static DamageReceiver::PartMultiplier multiplier = nullptr;
    return multiplier;
}

}  // namespace

void DamageReceiver::setDeathReport(DeathReport report) { deathReport() = report; }
void DamageReceiver::setPartMultiplier(PartMultiplier multiplier) { partMultiplier() = multiplier; }

void DamageReceiver::ApplyDamageAt(GameObject& part, float damage, const Vec3& attackDir, const Vec3& attackerPos,
                                   GameObject* attacker, bool isPlayer, bool isExplosion) {
    float scale = 1;
    if (PartMultiplier multiplier = partMultiplier())
        scale = multiplier(part, damage, attackDir, attackerPos, attacker, isPlayer, isExplosion);
    // A part's scene data of NaN or below zero must neither heal nor poison the hit points.
    if (!std::isfinite(scale) || scale < 0) scale = 1;
    ApplyDamage(damage * scale, attackDir, attackerPos, attacker, isPlayer, isExplosion);
}

void DamageReceiver::awake() { initial_ = hitPoints; }

NpcSoldier* DamageReceiver::own() {
    // The result is kept after the first successful lookup; an object without a soldier is
    // searched again on each call.
    if (!soldier) soldier.reset(getComponent<NpcSoldier>());
    return soldier.get();
}

void DamageReceiver::ApplyDamage(float damage, const Vec3& attackDir, const Vec3& /*attackerPos*/,
                                 GameObject* attacker, bool isPlayer, bool isExplosion) {
    if (dead_ || !std::isfinite(damage) || damage <= 0) return;
    const float length = glm::length(attackDir);
    lastAttackDir_ = std::isfinite(length) && length > 1e-6f ? attackDir / length : Vec3(0);
    const float before = hitPoints;
    react(before, attacker, isPlayer, isExplosion);
    hitPoints = std::max(0.0f, hitPoints - damage);
    if (hitPoints <= 0) die();
}

void DamageReceiver::react(float before, GameObject* attacker, bool isPlayer, bool isExplosion) {
    NpcSoldier* s = own();
    if (!s) return;
    s->attackedTime = time().timeExact();
    if (s->damaged || s->huntPlayer || !(before < 0.65f * initial_) || !attacker || isExplosion) return;
    if (isPlayer) {
        if (s->ignoreFriendlyFire) return;
        const PlayerMotor* motor = attacker->getComponent<PlayerMotor>();
        s->target.reset(attacker);
        s->targetEyeHeight = motor ? 0.25f * motor->capsuleHeight() : 0;
        s->TargetAIComponent.reset();
        s->playerAttacked = true;
        s->damaged = true;
        return;
    }
    NpcSoldier* other = attacker->getComponentInParent<NpcSoldier>();
    if (!other || other == s || other->factionNum == s->factionNum) return;
    s->target.reset(&other->gameObject());
    s->TargetAIComponent.reset(other);
    s->targetEyeHeight = other->eyeHeight;
    s->damaged = true;
}

void DamageReceiver::die() {
    // Set before any callback runs, so damage dealt from the report or from onDeath cannot start a
    // second death.
    dead_ = true;
    if (DeathReport report = deathReport()) report(*this);
    if (NpcSoldier* s = own()) {
        if (NpcRoster* roster = NpcRoster::find(runtime())) roster->remove(*s);
        if (NpcSpawnPoint* point = s->spawnPoint.get()) point->remove(*s);
        s->stopAllRoutines();
        s->setEnabled(false);
    }
    if (NavMeshAgent* agent = getComponent<NavMeshAgent>()) {
        agent->stop();
        agent->resetPath();
    }
    onDeath.invoke();
}

STEADY_REGISTER(DamageReceiver) {
    r.field("hitPoints", &DamageReceiver::hitPoints)
        .field("friendly", &DamageReceiver::friendly)
        .field("soldier", &DamageReceiver::soldier)
        .field("onDeath", &DamageReceiver::onDeath);
}

}  // namespace engine::kit
