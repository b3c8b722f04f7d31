// How a soldier notices its target: sight within its working range and in front of it, or a
// recent loud shot heard.
#include "soldiers/AI.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/WeaponRack.h"
#include "platform/kit/player/PlayerMotor.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

bool inHierarchyOf(const engine::GameObject& object, const engine::GameObject& root) {
    for (const engine::Transform* t = &object.transform(); t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

}  // namespace

void AI::CanSeeTarget() {
    const double now = time().timeExact();
    if (now < spawnTime + 1) return;
    if ((TargetAIComponent && !TargetAIComponent->isActiveAndEnabled()) ||
        (target && !target->activeInHierarchy())) {
        target.reset();
        TargetAIComponent.reset();
        targetVisible = false;
        heardTarget = false;
        return;
    }
    if (hostileToPlayer() && playerMotor && playerMotor->capsule) {
        if (checkPlayer(now)) return;
    }
    look(now);
}

bool AI::checkPlayer(double now) {
    engine::kit::PlayerMotor& motor = *playerMotor;
    engine::GameObject* player = &motor.gameObject();
    engine::GameObject* lean = motor.leanObj.get();
    const float aimHeight = 0.25f * motor.capsuleHeight();
    const engine::Vec3 eye = transform().position() + upVec * eyeHeight;
    const float p = glm::distance(eye, motor.transform().position() + upVec * aimHeight);
    const engine::GameObject* current = target.get();

    if (!heardPlayer && !huntPlayer && now > motor.dropTime + 2.5 && p < listenRange &&
        (!current || current == player || current == lean) && weaponRack) {
        if (engine::kit::KitWeapon* weapon = weaponRack->currentWeapon()) {
            currentWeapon.reset(weapon);
            if (weapon->shotStartTime() + 2 > now && !weapon->silentShots) {
                if (lean && current == lean) {
                    targetEyeHeight = 0;
                    pursueTarget = true;
                } else {
                    target.reset(player);
                    targetEyeHeight = aimHeight;
                }
                TargetAIComponent.reset();
                timeout = now + 6;
                heardPlayer = true;
                return true;
            }
        }
    }
    if (huntPlayer) {
        target.reset(player);
        TargetAIComponent.reset();
        targetEyeHeight = aimHeight;
    }
    if (p < attackRangeAmt) {
        const float leaning = std::abs(motor.leanAmount());
        if (p > 2 && leaning > 0.1f && target.get() == player && lean && (attackedTime + 6 > now || heardPlayer)) {
            target.reset(lean);
            targetEyeHeight = 0;
        } else if ((p < 2 || leaning < 0.1f) && lean && target.get() == lean) {
            target.reset(player);
            targetEyeHeight = aimHeight;
        }
    }
    return false;
}

void AI::look(double now) {
    engine::kit::PlayerMotor* motor = playerMotor.get();
    engine::GameObject* player = motor ? &motor->gameObject() : nullptr;
    engine::GameObject* lean = motor ? motor->leanObj.get() : nullptr;
    engine::GameObject* aimed = target.get();
    const bool atPlayer = aimed && aimed == player;
    const bool atLean = aimed && aimed == lean;
    const bool atSoldier = TargetAIComponent && TargetAIComponent->isActiveAndEnabled();
    if (aimed && (atPlayer || atLean || atSoldier)) {
        const engine::Vec3 eye = transform().position() + upVec * eyeHeight;
        targetPos = aimed->transform().position() + aimed->transform().up() * targetEyeHeight;
        targetDistance = glm::distance(targetPos, eye);
        targetDirection = targetDistance > 1e-5f ? (targetPos - eye) / targetDistance : engine::Vec3(0);
        if (targetDistance > attackRangeAmt) {
            sightBlocked = true;
            targetVisible = false;
            return;
        }
        // The player's own layer too: the player stands in the way of a friendly's view.
        engine::LayerMask mask = searchMask;
        if (player) mask |= engine::layerBit(player->layer());
        if (lean) mask |= engine::layerBit(lean->layer());
        engine::PhysicsWorld::of(runtime()).raycastAll(hits, eye, targetDirection, targetDistance, mask,
                                                       engine::QueryTriggers::Ignore);
        sightBlocked = false;
        if (!huntPlayer && timeout < now && attackedTime + 6 < now && atPlayer && !heardPlayer && motor &&
            !motor->sprinting() && glm::dot(targetDirection, transform().forward()) < -0.45f) {
            sightBlocked = true;
            playerIsBehind = true;
            targetVisible = false;
            return;
        }
        playerIsBehind = false;
        bool blocked = false;
        for (const engine::RaycastHit& hit : hits) {
            engine::GameObject* struck = hit.gameObject();
            if (!struck) continue;
            if (inHierarchyOf(*struck, *aimed)) {
                attackHit = hit;
                break;
            }
            if (inHierarchyOf(*struck, gameObject())) continue;
            blocked = true;  // the player's capsule included, for a friendly the player has not hurt
            break;
        }
        if (!blocked) {
            pursueTarget = atLean;
            targetVisible = true;
            return;
        }
        if (TargetAIComponent && !huntPlayer && TargetAIComponent->attackTime > now &&
            glm::distance(transform().position(), TargetAIComponent->transform().position()) < listenRange) {
            timeout = now + 6;
            heardTarget = true;
        }
    }
    targetVisible = false;
}
