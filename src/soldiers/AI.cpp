#include "soldiers/AI.h"

#include <cmath>

#include "camera/CameraControl.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "platform/anim/Animator.h"
#include "platform/kit/WeaponRack.h"
#include "platform/kit/npc/DamageReceiver.h"
#include "platform/kit/npc/NpcGun.h"
#include "platform/kit/npc/NpcRoster.h"
#include "platform/kit/npc/PatrolRoute.h"
#include "platform/kit/player/PlayerMotor.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "soldiers/DecisionBeat.h"

double AI::now() const { return time().timeExact(); }

void AI::PrepareForPlay() {
    if (!warm_.empty()) return;
    warm_.reserve(10);
    warm_.push_back(StandWatch());
    warm_.push_back(Patrol());
    warm_.push_back(AttackTarget());
    // A shot or a turn may start in the frame the last one ended, before its frame is freed.
    for (int i = 0; i < 2; ++i) {
        warm_.push_back(Shoot());
        warm_.push_back(RotateTowards({}, 0, 0, false));
    }
    warm_.push_back(PlayFootSteps());
    warm_.push_back(UpdateModelYaw());
    warm_.push_back(spawnOncePlaced());
    // Its mode, an attack, two shots, two turns, footsteps, yaw, and the gun's reload and flash.
    runtime().routines().stock(10);
    hits.reserve(16);
}

void AI::onEnable() {
    warm_.clear();  // the prepared frames go back to the pool for this soldier's routines
    upVec = engine::Vec3(0, 1, 0);
    startPosition = transform().position();
    timeout = 0;
    attackedTime = -16;
    collisionState = false;
    prepareVoice();
    searchMask = kSightMask;
    if (!objectWithAnims) objectWithAnims.reset(&gameObject());
    AnimatorComponent.reset(objectWithAnims->getComponent<engine::Animator>());
    findPlayer();
    npcGun.reset(getComponent<engine::kit::NpcGun>());
    damageReceiver.reset(getComponent<engine::kit::DamageReceiver>());
    agent.reset(getComponent<engine::NavMeshAgent>());
    if (engine::NavMeshAgent* a = agent.get()) {
        a->speed = runSpeed;
        a->acceleration = 60;
    }
    colliders.clear();
    for (engine::Collider* c : gameObject().getComponentsInChildren<engine::Collider>(true)) colliders.emplace_back(c);
    attackRangeAmt = attackRange;
    setAnimState(0);
    if (!spawned) SpawnNPC();
}

void AI::start() {
    if (!firstStart_) return;
    firstStart_ = false;
    if (engine::GameObject* manager = runtime().find(engine::kit::NpcRoster::objectName)) {
        roster.reset(manager->getComponent<engine::kit::NpcRoster>());
        if (roster) roster->add(*this);
    }
    findPlayer();
    if (random().value() > randomSpawnChance) runtime().destroy(gameObject());
}

void AI::findPlayer() {
    // The main camera's controller knows the player; a bare test world may only have a motor.
    if (const CameraControl* view = runtime().findObjectOfType<CameraControl>()) {
        if (view->playerObj) playerObj = view->playerObj;
        if (view->weaponObj) weaponObj = view->weaponObj;
    }
    if (engine::GameObject* player = playerObj.get()) {
        if (auto* motor = player->getComponent<engine::kit::PlayerMotor>()) playerMotor.reset(motor);
    } else if (!playerMotor) {
        playerMotor.reset(runtime().findObjectOfType<engine::kit::PlayerMotor>());
    }
    if (!playerObj && playerMotor) playerObj.reset(&playerMotor->gameObject());
    if (engine::GameObject* weapons = weaponObj.get()) {
        if (auto* rack = weapons->getComponentInChildren<engine::kit::WeaponRack>(true)) weaponRack.reset(rack);
    } else if (!weaponRack) {
        weaponRack.reset(runtime().findObjectOfType<engine::kit::WeaponRack>());
    }
}

void AI::SpawnNPC() {
    stopAllRoutines();
    turning = false;
    attackFinished = true;
    mode_ = Mode::Idle;
    engine::NavMeshAgent* a = agent.get();
    if (a && !a->isOnNavMesh() && !placeTried_ && std::isnan(a->placedAt().x)) {
        // Just enabled: the crowd places the agent at its next step. Look again then.
        placeTried_ = true;
        startRoutine(spawnOncePlaced());
        return;
    }
    placeTried_ = false;
    if (!a || !a->isOnNavMesh()) {
        engine::Log::info(
            "<color=red>NPC can't find Navmesh:</color> Please bake Navmesh for this scene or reposition NPC closer to "
            "navmesh.");
        return;
    }
    spawnTime = now();
    if (!phased_) {
        phased_ = true;
        phase_ = DecisionBeat::of(runtime()).nextPhase();
        pendingPhase_ = phase_;
    }
    startRoutine(PlayFootSteps());
    if (objectWithAnims.get() != &gameObject()) startRoutine(UpdateModelYaw());

    engine::kit::PlayerMotor* motor = playerMotor.get();
    if (huntPlayer && motor) {
        factionNum = 2;
        target = playerObj;
        TargetAIComponent.reset();
        targetEyeHeight = 0.25f * motor->capsuleHeight();
        attackRange = 2048;
        lastVisibleTargetPosition = motor->transform().position() + motor->transform().up() * targetEyeHeight;
        startRoutine(AttackTarget());
        speedAmt = runSpeed;
        TravelToPoint(motor->transform().position());
        return;
    }
    const engine::kit::PatrolRoute* route = patrolRoute.get();
    const int count = route ? static_cast<int>(route->wayPoints.size()) : 0;
    // A first waypoint outside the route is a scene error: the soldier stands watch instead.
    engine::GameObject* first =
        (!standWatch && firstWaypoint >= 1 && firstWaypoint <= count) ? route->wayPoints[firstWaypoint - 1].get() : nullptr;
    if (first) {
        curWayPoint.reset(first);
        speedAmt = runSpeed;
        startPosition = first->transform().position();
        TravelToPoint(startPosition);
        startRoutine(Patrol());
        return;
    }
    TravelToPoint(startPosition);
    startRoutine(StandWatch());
}

engine::Routine AI::spawnOncePlaced() {
    co_await engine::nextFrame();
    SpawnNPC();
}

void AI::setAnimState(int state) {
    if (engine::Animator* animator = AnimatorComponent.get()) animator->setInteger("AnimState", state);
}

void AI::TravelToPoint(const engine::Vec3& position) {
    if (!attackFinished) return;
    if (engine::NavMeshAgent* a = agent.get()) {
        a->setDestination(position);
        a->resume();
        a->speed = speedAmt;
    }
    SetSpeed(speedAmt);
}

void AI::SetSpeed(float speed) {
    const engine::NavMeshAgent* a = agent.get();
    // A path still being found counts: the soldier sets off this frame, not a cycle later.
    const bool pathed = a && (a->hasPath() || a->pathPending());
    if (speed > walkSpeed && pathed) {
        setAnimState(2);
        stepInterval = runStepTime;
    } else if (speed > 0 && pathed) {
        setAnimState(1);
        stepInterval = walkStepTime;
    } else {
        if (attackFinished && attackTime < now()) setAnimState(0);
        stepInterval = -1;
    }
}

void AI::stopMoving() {
    speedAmt = 0;
    if (engine::NavMeshAgent* a = agent.get()) a->stop();
    SetSpeed(0);
    if (attackFinished && attackTime < now()) setAnimState(0);
}

void AI::InitializeAnim() {
    if (!animInit && !animInitialized) {
        animInit = true;
        animInitialized = true;
    } else {
        animInit = false;
    }
}

float AI::cycle() {
    const float wait = 0.3f + pendingPhase_;
    pendingPhase_ = 0;
    return wait;
}

engine::GameObject* AI::leanPoint() const {
    const engine::kit::PlayerMotor* motor = playerMotor.get();
    return motor ? motor->leanObj.get() : nullptr;
}

bool AI::isPlayerTarget() const {
    const engine::GameObject* t = target.get();
    return t && playerMotor && t == &playerMotor->gameObject();
}

bool AI::isLeanTarget() const {
    const engine::GameObject* t = target.get();
    return t && t == leanPoint();
}

bool AI::soldierTargetAlive() const { return TargetAIComponent && TargetAIComponent->isActiveAndEnabled(); }

void AI::SearchTarget() {
    if (!attackFinished) return;
    engine::GameObject* t = target.get();
    if (t && (isPlayerTarget() || isLeanTarget() || soldierTargetAlive())) {
        if (!huntPlayer) {
            speedAmt = runSpeed;
            TravelToPoint(t->transform().position());
        }
        return;
    }
    timeout = 0;
    damaged = false;
}

engine::ObjectRef AI::PickNextWaypoint(int number) {
    const engine::kit::PatrolRoute* route = patrolRoute.get();
    const int count = route ? static_cast<int>(route->wayPoints.size()) : 0;
    if (count == 0) return {};
    int next;
    if (countBackwards) {
        if (number > 0) {
            next = number - 1;
        } else {
            next = 1;
            countBackwards = false;
        }
    } else if (number < count - 1) {
        next = number + 1;
    } else {
        next = number - 1;
        countBackwards = true;
    }
    if (next < 0 || next >= count) next = 0;
    return route->wayPoints[static_cast<size_t>(next)];
}

void AI::CommandNPC() {
    if (takesOrders() && commandedTime + 0.5 < now()) {
        orderedMove = false;
        cancelRotate = false;
        commandedTime = now();
        if (attackFinished && !turning && playerObj) startRoutine(RotateTowards(playerObj->transform().position(), 10, 2, false));
        if (followPlayer) {
            answer(stayFx1, stayFx2);
            startPosition = transform().position();
            followPlayer = false;
        } else {
            answer(followFx1, followFx2);
            followPlayer = true;
        }
    }
    countJoke();
}

void AI::GoToPosition(const engine::Vec3& position, bool runToPos) {
    startPosition = position;
    orderedMove = runToPos;
    cancelRotate = true;
}

void AI::ChangeFaction(int factionChange) {
    target.reset();
    factionNum = factionChange;
}

STEADY_REGISTER(AI) {
    r.base<engine::kit::NpcSoldier>()
        .field("playerObj", &AI::playerObj)
        .field("weaponObj", &AI::weaponObj)
        .field("playerMotor", &AI::playerMotor)
        .field("weaponRack", &AI::weaponRack)
        .field("objectWithAnims", &AI::objectWithAnims)
        .field("randomSpawnChance", &AI::randomSpawnChance)
        .field("runSpeed", &AI::runSpeed)
        .field("walkSpeed", &AI::walkSpeed)
        .field("idleYaw", &AI::idleYaw)
        .field("movingYaw", &AI::movingYaw)
        .field("patrolOnce", &AI::patrolOnce)
        .field("pickNextDestDist", &AI::pickNextDestDist)
        .field("vocalVol", &AI::vocalVol)
        .field("stayFx1", &AI::stayFx1)
        .field("stayFx2", &AI::stayFx2)
        .field("followFx1", &AI::followFx1)
        .field("followFx2", &AI::followFx2)
        .field("moveToFx1", &AI::moveToFx1)
        .field("moveToFx2", &AI::moveToFx2)
        .field("jokeFx", &AI::jokeFx)
        .field("jokeFx2", &AI::jokeFx2)
        .field("jokeActivate", &AI::jokeActivate)
        .field("tauntSnds", &AI::tauntSnds)
        .field("cancelAttackTaunt", &AI::cancelAttackTaunt)
        .field("tauntDelay", &AI::tauntDelay)
        .field("tauntChance", &AI::tauntChance)
        .field("tauntVol", &AI::tauntVol)
        .field("alertSnds", &AI::alertSnds)
        .field("alertVol", &AI::alertVol)
        .field("footSteps", &AI::footSteps)
        .field("footStepVol", &AI::footStepVol)
        .field("walkStepTime", &AI::walkStepTime)
        .field("runStepTime", &AI::runStepTime)
        .field("shootRange", &AI::shootRange)
        .field("attackRange", &AI::attackRange)
        .field("attackRangeAmt", &AI::attackRangeAmt)
        .field("listenRange", &AI::listenRange)
        .field("shotDuration", &AI::shotDuration)
        .field("delayShootTime", &AI::delayShootTime)
        .field("drawDebugGizmos", &AI::drawDebugGizmos)
        .method("CommandNPC", &AI::CommandNPC)
        .method("PrepareForPlay", &AI::PrepareForPlay)
        .method("ChangeFaction", &AI::ChangeFaction);
}
