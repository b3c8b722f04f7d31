/*
 * Ties a collider component to its runtime's physics world: enabling adds it, disabling removes
 * it, destroying makes the world forget it. The queries read the record the world attached, so
 * they answer for the last placement, not for edits made since.
 */
#include "platform/physics/Collider.h"

#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsRecords.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

Rigidbody* Collider::attachedRigidbody() const {
    return record_ && record_->slot ? record_->slot->rigidbody : nullptr;
}

bool Collider::inWorld() const {
    return record_ && record_->slot && record_->slot->inBullet && record_->child != physics_detail::ColliderRecord::kUnused;
}

void Collider::bounds(Vec3& min, Vec3& max) const {
    // Without a place in the world both corners stay at the origin, so callers get a zero-size
    // box.
    min = max = Vec3(0);
    if (!inWorld()) return;
    const physics_detail::Slot& slot = *record_->slot;
    btTransform pose = slot.object->getWorldTransform();
    // A compound child's transform is relative to the body, so it is applied after the object's
    // pose.
    if (slot.compound) pose = pose * slot.compound->getChildTransform(record_->child);
    btVector3 lo, hi;
    record_->shape->getAabb(pose, lo, hi);
    min = physics_detail::toVec(lo);
    max = physics_detail::toVec(hi);
}

void Collider::onEnable() { PhysicsWorld::of(runtime()).add(*this); }

void Collider::onDisable() {
    // Uses find, not of, so that switching off never creates a world.
    if (PhysicsWorld* world = PhysicsWorld::find(runtime())) world->remove(*this);
}

void Collider::onDestroy() {
    if (PhysicsWorld* world = PhysicsWorld::find(runtime())) world->forget(*this);
}

STEADY_REGISTER(Collider) {
    r.field("center", &Collider::center)
        .field("isTrigger", &Collider::isTrigger)
        .field("friction", &Collider::friction)
        .field("bounciness", &Collider::bounciness);
}

}  // namespace engine
