#include "soldiers/CharacterRagdollControll.h"

#include <cmath>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "engine/Time.h"
#include "level/LevelsController.h"
#include "platform/anim/Animator.h"
#include "platform/kit/KitLayers.h"
#include "platform/kit/npc/DamageReceiver.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

// The push of a soldier's rifle round on a falling body, newton-seconds.
constexpr float kRoundPush = 30;
// Heights above the character's origin between which a part's origin counts as a knee.
constexpr float kKneeLow = 0.3f;
constexpr float kKneeHigh = 0.75f;
// A body whose hips are this high is not lying yet (unless it has lain long: on a table, say).
constexpr float kLyingHeight = 0.6f;
constexpr double kLongestFall = 8;

}  // namespace

void CharacterRagdollControll::onEnable() {
    if (prepared_) collectBodies();
    else PrepareForPlay();
    if (!animator) animator.reset(getComponent<engine::Animator>());
}

void CharacterRagdollControll::collectBodies() {
    found_.clear();
    gameObject().getComponentsInChildren(found_, true);
    bodies.clear();
    for (engine::Rigidbody* body : found_) bodies.emplace_back(body);
}

void CharacterRagdollControll::PrepareForPlay() {
    prepared_ = true;
    collectBodies();
    std::vector<engine::Collider*> parts;
    gameObject().getComponentsInChildren(parts, true);
    engine::PhysicsWorld& world = engine::PhysicsWorld::of(runtime());
    for (std::size_t i = 0; i < parts.size(); ++i)
        for (std::size_t j = i + 1; j < parts.size(); ++j) world.ignoreCollision(*parts[i], *parts[j]);
}

void CharacterRagdollControll::update() {
    if (bodies.size() <= 1) return;
    if (!ragdollActive && !ragdollState) goAnimated();
    else if (ragdollActive && ragdollState) goLimp();
    else if (limp() && !settled_) settle();
}

void CharacterRagdollControll::settle() {
    const double lain = time().timeExact() - limpSince_;
    if (lain < settleTime) return;
    const engine::Rigidbody* top = bodies.empty() ? nullptr : bodies.front().get();
    if (top && top->transform().position().y - transform().position().y > kLyingHeight && lain < kLongestFall) return;
    for (const auto& body : bodies)
        if (const engine::Rigidbody* b = body.get(); b && glm::length(b->velocity()) > settleSpeed) return;
    for (const auto& body : bodies)
        if (engine::Rigidbody* b = body.get()) b->sleep();
    settled_ = true;
}

void CharacterRagdollControll::goAnimated() {
    for (auto& body : bodies)
        if (engine::Rigidbody* b = body.get()) b->isKinematic = true;
    if (engine::Animator* a = animator.get()) a->setEnabled(true);
    ragdollState = true;
}

void CharacterRagdollControll::goLimp() {
    if (engine::Animator* a = animator.get()) a->setEnabled(false);
    for (auto& body : bodies) {
        engine::Rigidbody* b = body.get();
        if (!b) continue;
        b->isKinematic = false;
        b->gameObject().setLayer(engine::kit::kRagdollLayer);
        b->wakeUp();
    }
    ragdollState = false;
    settled_ = false;
    collapsePending_ = true;
    limpSince_ = time().timeExact();
}

// The bodies fall under physics from the first step after the switch; the push goes in then.
void CharacterRagdollControll::fixedUpdate() {
    if (!collapsePending_ || !limp()) return;
    collapsePending_ = false;
    collapse();
    if (pushPending_)
        if (engine::Rigidbody* b = nearestBody(pushPoint_))
            b->addForceAtPosition(pushImpulse_ * pushScale, pushPoint_, engine::ForceMode::Impulse);
    pushPending_ = false;
}

// A body standing straight would balance on its feet: the legs give way instead, the knees
// (the parts at knee height) going forward and the part at the top of the hierarchy (the hips) down.
void CharacterRagdollControll::collapse() {
    const engine::Vec3 ground = transform().position();
    const engine::Vec3 forward = transform().forward();
    for (const auto& body : bodies) {
        engine::Rigidbody* b = body.get();
        if (!b) continue;
        const float height = b->transform().position().y - ground.y;
        if (height > kKneeLow && height < kKneeHigh)
            b->addForce(forward * collapseSpeed, engine::ForceMode::VelocityChange);
    }
    if (engine::Rigidbody* top = bodies.empty() ? nullptr : bodies.front().get())
        top->addForce(engine::Vec3(0, -collapseSpeed, 0), engine::ForceMode::VelocityChange);
}

engine::Rigidbody* CharacterRagdollControll::nearestBody(const engine::Vec3& point) const {
    engine::Rigidbody* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const auto& body : bodies) {
        engine::Rigidbody* b = body.get();
        if (!b) continue;
        const float d = glm::distance(b->transform().position(), point);
        if (d < best) {
            best = d;
            nearest = b;
        }
    }
    return nearest;
}

void CharacterRagdollControll::Death() {
    ragdollActive = true;
    ragdollState = true;
    if (LevelsController* level = LevelsController::instence.get()) level->LevelFaild("You Hit the Man Avoid firing at them");
}

void CharacterRagdollControll::drop(const engine::Vec3& point, const engine::Vec3& impulse) {
    const bool usable = std::isfinite(point.x + point.y + point.z) && std::isfinite(impulse.x + impulse.y + impulse.z);
    if (usable) {
        pushPoint_ = point;
        pushImpulse_ = impulse;
        pushPending_ = true;
    }
    ragdollActive = true;
    ragdollState = true;
}

void CharacterRagdollControll::DropFromLastHit() {
    const engine::kit::DamageReceiver* receiver = getComponentInParent<engine::kit::DamageReceiver>();
    const engine::Vec3 direction = receiver ? receiver->lastAttackDirection() : engine::Vec3(0);
    // A round strikes the chest, more or less; an explosion's push is its own.
    engine::Vec3 chest = transform().position() + engine::Vec3(0, 1.3f, 0);
    drop(chest, direction * kRoundPush);
}

STEADY_REGISTER(CharacterRagdollControll) {
    r.field("bodies", &CharacterRagdollControll::bodies)
        .field("ragdollActive", &CharacterRagdollControll::ragdollActive)
        .field("ragdollState", &CharacterRagdollControll::ragdollState)
        .field("animator", &CharacterRagdollControll::animator)
        .field("pushScale", &CharacterRagdollControll::pushScale)
        .field("settleTime", &CharacterRagdollControll::settleTime)
        .field("settleSpeed", &CharacterRagdollControll::settleSpeed)
        .field("collapseSpeed", &CharacterRagdollControll::collapseSpeed)
        .method("Death", &CharacterRagdollControll::Death)
        .method("PrepareForPlay", &CharacterRagdollControll::PrepareForPlay)
        .method("DropFromLastHit", &CharacterRagdollControll::DropFromLastHit);
}
