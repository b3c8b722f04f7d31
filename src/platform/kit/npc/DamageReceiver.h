#pragma once
#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine::kit {

class NpcSoldier;

// A soldier's hit points. Every hit while alive marks the soldier hurt (its working range
// widens for a while); a hit that finds it below 65 % of its starting hit points turns it on
// the attacker once (the player unless it ignores friendly fire, or a soldier of another
// faction; never for an explosion or in hunt mode).
//
// The first time the hit points reach 0 the soldier dies, once: the death is reported to the
// game (a friendly's or an enemy's), the soldier leaves the roster and its spawn point, its
// agent stops, its routines stop and the soldier itself is switched off. `onDeath` is raised
// for whoever shows the body fall.
class DamageReceiver : public Behaviour {
public:
    float hitPoints = 100;
    bool friendly = false;
    Ref<NpcSoldier> soldier;  // the soldier on the same object when unset
    Event onDeath;

    // How the game learns of a soldier's death; set once from a static initialiser.
    using DeathReport = void (*)(DamageReceiver& dead);
    static void setDeathReport(DeathReport report);
    // How much a hit on one part of the body counts (the head more than an arm); the game sets
    // it once from a static initialiser. Without it every part counts once.
    using PartMultiplier = float (*)(GameObject& part, float damage, const Vec3& attackDir, const Vec3& attackerPos,
                                     GameObject* attacker, bool isPlayer, bool isExplosion);
    static void setPartMultiplier(PartMultiplier multiplier);

    // `attacker` is the object the hit came from (the player's body or a soldier), or null.
    void ApplyDamage(float damage, const Vec3& attackDir, const Vec3& attackerPos, GameObject* attacker, bool isPlayer,
                     bool isExplosion);
    // A hit that struck `part` of the body: its damage scaled by what that part counts for.
    void ApplyDamageAt(GameObject& part, float damage, const Vec3& attackDir, const Vec3& attackerPos,
                       GameObject* attacker, bool isPlayer, bool isExplosion);
    bool isDead() const { return dead_; }
    // The direction of the latest hit (unit, or zero when it came from nowhere in particular).
    Vec3 lastAttackDirection() const { return lastAttackDir_; }
    float initialHitPoints() const { return initial_; }

protected:
    void awake() override;

private:
    void react(float before, GameObject* attacker, bool isPlayer, bool isExplosion);
    void die();
    NpcSoldier* own();

    float initial_ = 100;
    bool dead_ = false;
    Vec3 lastAttackDir_{0};
};

}  // namespace engine::kit
