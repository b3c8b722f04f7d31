#include "platform/kit/npc/NpcGun.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "engine/Routine.h"
#include "engine/Runtime.h"
#include "platform/kit/player/PlayerVitals.h"
#include "platform/kit/npc/DamageReceiver.h"
#include "platform/kit/npc/NpcSoldier.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine::kit {
namespace {

constexpr float kFlashSeconds = 0.05f;

// Climbs the parents from the object itself, so the root and a collider at any depth below it both
// count.
bool inHierarchyOf(const GameObject& object, const GameObject& root) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

}  // namespace

NpcSoldier* NpcGun::own() {
    if (!soldier) soldier.reset(getComponentInParent<NpcSoldier>());
    return soldier.get();
}

void NpcGun::onDisable() {
    reloading_ = false;
    if (muzzleFlash) muzzleFlash->setActive(false);
    if (tracerCopy_) tracerCopy_->setActive(false);
}

bool NpcGun::Fire() {
    NpcSoldier* s = own();
    const double now = time().timeExact();
    if (!s || !isActiveAndEnabled() || reloading_ || now < lastShot_ + fireInterval) return false;
    // Reached with an empty magazine and no reload running, for instance after an interrupted one;
    // the call spends itself on starting the reload.
    if (bulletsLeft <= 0) {
        startRoutine(reloading());
        return false;
    }
    lastShot_ = now;
    --bulletsLeft;

    const Vec3 from = muzzle ? muzzle->transform().position() : s->eyePoint();
    Vec3 toward = s->lastVisibleTargetPosition - from;
    const float length = glm::length(toward);
    // A target practically at the muzzle gives no direction and would divide by zero, so the gun's
    // own forward is used.
    const Vec3 direction = aimWithInaccuracy(length > 1e-5f ? toward / length : transform().forward());

    // The end point of a miss, at full range; a hit replaces it below, and the tracer is drawn to
    // whichever remains.
    Vec3 to = from + direction * range;
    // The target's own layer too: the player's body sits on a layer of its own that the
    // soldiers' sight mask leaves out.
    LayerMask mask = s->searchMask;
    if (const GameObject* aimedAt = s->target.get()) mask |= layerBit(aimedAt->layer());
    PhysicsWorld::of(runtime()).raycastAll(hits_, from, direction, range, mask, QueryTriggers::Ignore);
    for (const RaycastHit& hit : hits_) {
        GameObject* struck = hit.gameObject();
        if (!struck || inHierarchyOf(*struck, s->gameObject())) continue;
        to = hit.point;
        strike(hit, from, direction);
        break;
    }
    showShot(from, to);
    if (bulletsLeft <= 0) startRoutine(reloading());
    return true;
}

// Builds two unit vectors, side and up, at right angles to the shot and shifts the direction along
// them. A nearly vertical shot is crossed with X instead of Y, because the cross product with a
// parallel axis is zero and cannot be normalised.
Vec3 NpcGun::aimWithInaccuracy(const Vec3& direction) {
    if (inaccuracy <= 0) return direction;
    // A uniformly drawn point of the disc the cone cuts at unit distance.
    const Vec3 side = glm::normalize(std::abs(direction.y) < 0.99f ? glm::cross(direction, Vec3(0, 1, 0))
                                                                      : glm::cross(direction, Vec3(1, 0, 0)));
    const Vec3 up = glm::cross(side, direction);
    // The tangent is the disc's radius: 2.5 degrees gives about 0.044, so at 100 units the shot
    // strays by at most about 4.4. The cap of 45 degrees keeps the radius at 1 or below.
    const Vec2 disc = random().insideUnitCircle() * std::tan(glm::radians(std::min(inaccuracy, 45.0f)));
    return glm::normalize(direction + side * disc.x + up * disc.y);
}

void NpcGun::strike(const RaycastHit& hit, const Vec3& from, const Vec3& direction) {
    GameObject* struck = hit.gameObject();
    if (PlayerVitals* vitals = struck->getComponentInParent<PlayerVitals>()) {
        vitals->ApplyDamageFrom(damage, from);
        return;
    }
    if (DamageReceiver* receiver = struck->getComponentInParent<DamageReceiver>())
        receiver->ApplyDamageAt(*struck, damage, direction, from, &own()->gameObject(), false, false);
}

void NpcGun::showShot(const Vec3& from, const Vec3& to) {
    shotFrom_ = from;
    shotTo_ = to;
    if (audioSource && fireSound) audioSource->PlayOneShot(fireSound);
    if (muzzleFlash) {
        stopRoutine(flash_);
        muzzleFlash->setActive(false);  // shown again, its particles start over
        muzzleFlash->setActive(true);
        flash_ = startRoutine(hidingFlash());
    }
    if (tracer) {
        const Vec3 span = to - from;
        const float length = glm::length(span);
        if (length > 1e-3f) {
            const Quat facing = glm::quatLookAtLH(span / length, Vec3(0, 1, 0));
            GameObject& line = tracerLine();
            const Vec3 scale = tracer->transform().localScale();
            line.transform().setPositionAndRotation(from + span * 0.5f, facing);
            line.transform().setLocalScale(Vec3(scale.x, scale.y, length));
            line.setActive(true);
            stopRoutine(tracerHide_);
            tracerHide_ = startRoutine(hidingTracer());
        }
    }
}

// One copy of the tracer per gun, shown for each shot: a shot comes at most every fire
// interval, far longer than a tracer shows, and play makes no objects.
GameObject& NpcGun::tracerLine() {
    if (!tracerCopy_) {
        GameObject& made = runtime().instantiate(*tracer);
        made.setActive(false);
        tracerCopy_.reset(&made);
    }
    return *tracerCopy_;
}

Routine NpcGun::hidingTracer() {
    co_await seconds(tracerTime);
    if (tracerCopy_) tracerCopy_->setActive(false);
}

void NpcGun::onDestroy() {
    if (tracerCopy_) runtime().destroy(*tracerCopy_);
}

void NpcGun::PrepareForPlay() {
    if (!warm_.empty()) return;
    warm_.reserve(3);
    warm_.push_back(reloading());
    warm_.push_back(hidingFlash());
    warm_.push_back(hidingTracer());
    if (tracer) tracerLine();
    hits_.reserve(16);
}

void NpcGun::onEnable() { warm_.clear(); }

Routine NpcGun::reloading() {
    reloading_ = true;
    if (audioSource && reloadSound) audioSource->PlayOneShot(reloadSound);
    co_await seconds(reloadTime);
    bulletsLeft = bulletsPerClip;
    reloading_ = false;
}

Routine NpcGun::hidingFlash() {
    co_await seconds(kFlashSeconds);
    if (muzzleFlash) muzzleFlash->setActive(false);
}

STEADY_REGISTER(NpcGun) {
    r.field("damage", &NpcGun::damage)
        .field("fireInterval", &NpcGun::fireInterval)
        .field("bulletsPerClip", &NpcGun::bulletsPerClip)
        .field("bulletsLeft", &NpcGun::bulletsLeft)
        .field("reloadTime", &NpcGun::reloadTime)
        .field("inaccuracy", &NpcGun::inaccuracy)
        .field("range", &NpcGun::range)
        .field("muzzle", &NpcGun::muzzle)
        .field("muzzleFlash", &NpcGun::muzzleFlash)
        .field("tracer", &NpcGun::tracer)
        .field("tracerTime", &NpcGun::tracerTime)
        .field("audioSource", &NpcGun::audioSource)
        .field("fireSound", &NpcGun::fireSound)
        .field("reloadSound", &NpcGun::reloadSound)
        .field("soldier", &NpcGun::soldier)
        .method("Fire", &NpcGun::Fire)
        .method("PrepareForPlay", &NpcGun::PrepareForPlay);
}

}  // namespace engine::kit
