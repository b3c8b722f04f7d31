// The soldier's routines: standing watch, patrolling, attacking, a shot and a turn.
#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/kit/npc/NpcGun.h"
#include "platform/kit/npc/NpcRoster.h"
#include "platform/kit/npc/PatrolRoute.h"
#include "platform/kit/player/PlayerMotor.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "soldiers/AI.h"

namespace {

// Degrees between the soldier's facing and the level direction to `aim` from its eye.
float aimAngle(const engine::Transform& body, float eyeHeight, const engine::Vec3& aim) {
    const engine::Vec3 eye = body.position() + body.up() * eyeHeight;
    engine::Vec3 to = aim - eye;
    to.y = 0;
    const engine::Vec3 forward = body.forward();
    const float lengths = glm::length(forward) * glm::length(to);
    if (lengths < 1e-15f) return 0;
    return glm::degrees(std::acos(std::clamp(glm::dot(forward, to) / lengths, -1.0f, 1.0f)));
}

}  // namespace

bool AI::lookAround() {
    ++decisions_;
    const double t = now();
    attackRangeAmt = attackedTime + 6 > t ? attackRange * 6 : attackRange;
    engine::kit::PlayerMotor* motor = playerMotor.get();
    if (!collisionState && playerObj && playerObj->activeInHierarchy() && motor && motor->capsule) {
        // The soldier's body never shoves the player, nor the player it.
        engine::PhysicsWorld& physics = engine::PhysicsWorld::of(runtime());
        for (const engine::Ref<engine::Collider>& c : colliders)
            if (engine::Collider* mine = c.get()) physics.ignoreCollision(*mine, *motor->capsule);
        collisionState = true;
    }
    CanSeeTarget();
    if ((target && targetVisible) || heardPlayer || heardTarget) return true;
    if (engine::kit::NpcRoster* r = roster.get())
        r->FindClosestTarget(gameObject(), *this, transform().position(), attackRangeAmt, factionNum);
    return false;
}

void AI::movementStep() {
    if (!followPlayer || orderedMove) {
        if (glm::distance(transform().position(), startPosition) > pickNextDestDist) {
            speedAmt = orderedMove ? runSpeed : walkSpeed;
            InitializeAnim();
            TravelToPoint(startPosition);
        } else {
            stopMoving();
        }
        return;
    }
    followStep();
}

void AI::followStep() {
    const engine::GameObject* player = playerObj.get();
    if (!player) {
        stopMoving();
        return;
    }
    const engine::Vec3 at = player->transform().position();
    const float d = glm::distance(transform().position(), at);
    if (d <= pickNextDestDist) {
        stopMoving();
        return;
    }
    if (d > 2 * pickNextDestDist) {
        speedAmt = runSpeed;
        lastRunTime = now();
    } else if (lastRunTime + 2 < now()) {
        speedAmt = walkSpeed;
    }
    InitializeAnim();
    TravelToPoint(at);
}

engine::Routine AI::StandWatch() {
    mode_ = Mode::Watching;
    for (;;) {
        if (huntPlayer) {
            SpawnNPC();
            co_return;
        }
        if (lookAround()) {
            mode_ = Mode::Attacking;
            co_await AttackTarget();
            mode_ = Mode::Watching;
        }
        if (attackTime < now()) movementStep();
        if (animInit)
            co_await engine::nextFrame();
        else
            co_await engine::seconds(cycle());
    }
}

engine::Routine AI::Patrol() {
    mode_ = Mode::Patrolling;
    for (;;) {
        if (huntPlayer) {
            SpawnNPC();
            co_return;
        }
        const engine::kit::PatrolRoute* route = patrolRoute.get();
        const engine::GameObject* current = curWayPoint.get();
        if (!current || !route) {
            startRoutine(StandWatch());
            co_return;
        }
        const engine::Vec3 w = current->transform().position();
        const float d = glm::distance(transform().position(), w);
        const int i = route->indexOf(current);
        const int count = static_cast<int>(route->wayPoints.size());
        bool arrived = false;
        if (patrolOnce && i == count - 1) {
            arrived = d < pickNextDestDist;
        } else if (d < pickNextDestDist) {
            if (count == 1) {
                arrived = true;
            } else {
                curWayPoint = PickNextWaypoint(i);
                if (spawned) walkOnPatrol = true;  // spawned soldiers run to their first waypoint only
            }
        }
        if (arrived) {
            speedAmt = 0;
            startPosition = w;
            startRoutine(StandWatch());
            co_return;
        }
        if (lookAround()) {
            mode_ = Mode::Attacking;
            co_await AttackTarget();
            mode_ = Mode::Patrolling;
            co_await engine::seconds(cycle());
            continue;
        }
        if (attackTime < now()) {
            if (orderedMove == followPlayer) {
                speedAmt = walkOnPatrol ? walkSpeed : runSpeed;
                TravelToPoint(w);
            } else if (orderedMove) {
                if (glm::distance(transform().position(), startPosition) > pickNextDestDist) {
                    speedAmt = runSpeed;
                    TravelToPoint(startPosition);
                } else {
                    stopMoving();
                    startRoutine(StandWatch());
                    co_return;
                }
            } else {
                followStep();
            }
        }
        co_await engine::seconds(cycle());
    }
}

engine::Routine AI::AttackTarget() {
    for (;;) {
        while (time().timeSinceLevelLoad() < 1) co_await engine::seconds(1);
        if (!target || (TargetAIComponent && !TargetAIComponent->isActiveAndEnabled() && !huntPlayer)) {
            TargetAIComponent.reset();
            timeout = 0;
            heardPlayer = heardTarget = damaged = false;
            co_return;
        }
        tauntAndAlert();
        const float d = glm::distance(transform().position(), target->transform().position());
        if (huntPlayer) {
            InitializeAnim();
            target = playerObj;
            speedAmt = runSpeed;
            if (playerObj) TravelToPoint(playerObj->transform().position());
        } else {
            if (heardPlayer && (isPlayerTarget() || isLeanTarget())) {
                InitializeAnim();
                speedAmt = runSpeed;
                SearchTarget();
            }
            if (heardTarget) {
                InitializeAnim();
                speedAmt = runSpeed;
                SearchTarget();
            }
            if (d > attackRangeAmt) {
                target.reset();
                speedAmt = walkSpeed;
                co_return;
            }
        }
        if (!target) co_return;  // a hunter whose player is gone
        const engine::GameObject* lean = leanPoint();
        lastVisibleTargetPosition = pursueTarget && lean
                                        ? lean->transform().position()
                                        : target->transform().position() + target->transform().up() * targetEyeHeight;
        CanSeeTarget();
        if (targetVisible) {
            timeout = now() + 6;
            if (d <= shootRange) {
                if (!turning) startRoutine(RotateTowards(lastVisibleTargetPosition, 20, 2, true));
                speedAmt = 0;
                SetSpeed(0);
                if (engine::NavMeshAgent* a = agent.get()) a->speed = 0;
            } else if (!huntPlayer) {
                SearchTarget();
            }
            InitializeAnim();
            speedAmt = runSpeed;
            if (d < shootRange && aimAngle(transform(), eyeHeight, lastVisibleTargetPosition) < shootAngle) {
                if (attackFinished) {
                    co_await Shoot();
                    if (animInit)
                        co_await engine::nextFrame();
                    else
                        co_await engine::seconds(cycle());
                    continue;
                }
                stopMoving();
            }
        } else if (!huntPlayer && attackFinished) {
            if (timeout <= now()) {
                heardPlayer = heardTarget = false;
                alertTaunt = false;
                stopMoving();
                target.reset();
                co_return;
            }
            InitializeAnim();
            speedAmt = runSpeed;
            SetSpeed(runSpeed);
            SearchTarget();
        }
        if (animInit)
            co_await engine::nextFrame();
        else
            co_await engine::seconds(cycle());
    }
}

engine::Routine AI::Shoot() {
    attackFinished = false;
    stopMoving();
    setAnimState(3);
    if (engine::Animator* animator = AnimatorComponent.get()) animator->setTrigger("Attack");
    co_await engine::seconds(delayShootTime);
    if (engine::kit::NpcGun* gun = npcGun.get()) gun->Fire();
    if (cancelAttackTaunt)
        if (engine::AudioSource* voice = vocalFx.get()) voice->Stop();
    attackTime = now() + 2;
    co_await engine::seconds(delayShootTime + random().range(shotDuration, shotDuration + 0.75f));
    attackFinished = true;
    setAnimState(0);
}

engine::Routine AI::RotateTowards(engine::Vec3 position, float rotationSpeed, float turnTimer, bool attacking) {
    const double begun = now();
    SetSpeed(0);
    if (engine::NavMeshAgent* a = agent.get()) a->stop();
    while (now() - begun < turnTimer && !cancelRotate) {
        turning = true;
        const engine::GameObject* lean = leanPoint();
        if (pursueTarget && lean) {
            position = lean->transform().position();
        } else if (attacking && target && (isPlayerTarget() || soldierTargetAlive())) {
            lastVisibleTargetPosition = target->transform().position() + target->transform().up() * targetEyeHeight;
        } else {
            lastVisibleTargetPosition = position;
        }
        const engine::Vec3 at = transform().position();
        const float dx = lastVisibleTargetPosition.x - at.x;
        const float dz = lastVisibleTargetPosition.z - at.z;
        if (dx == 0 || dz == 0) break;
        const engine::Quat wanted = engine::eulerDegrees({0, glm::degrees(std::atan2(dx, dz)), 0});
        const float t = std::clamp(rotationSpeed * time().deltaTime(), 0.0f, 1.0f);
        const engine::Quat turned = glm::slerp(transform().rotation(), wanted, t);
        transform().setRotation(engine::eulerDegrees({0, engine::toEulerDegrees(turned).y, 0}));
        co_await engine::nextFrame();
    }
    turning = false;
    cancelRotate = false;
}

engine::Routine AI::PlayFootSteps() {
    for (;;) {
        engine::AudioSource* source = footstepsFx.get();
        if (!footSteps.empty() && stepInterval > 0 && source) {
            source->pitch = 1;
            source->volume = footStepVol;
            const auto& step = footSteps[static_cast<size_t>(random().range(0, static_cast<int>(footSteps.size())))];
            if (step) source->PlayOneShot(step);
        }
        if (stepInterval > 0)
            co_await engine::seconds(stepInterval);
        else
            co_await engine::nextFrame();
    }
}

engine::Routine AI::UpdateModelYaw() {
    for (;;) {
        const float wanted = stepInterval > 0 ? movingYaw : idleYaw;
        const float most = 180 * time().deltaTime();
        yawAmt = std::abs(wanted - yawAmt) <= most ? wanted : yawAmt + std::copysign(most, wanted - yawAmt);
        if (engine::GameObject* model = objectWithAnims.get())
            model->transform().setLocalRotation(engine::eulerDegrees({0, yawAmt, 0}));
        co_await engine::nextFrame();
    }
}
