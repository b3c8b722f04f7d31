/*
 * Passes forces, velocities and sleep requests from game code to the Bullet body in the
 * component's slot. Enabling hands the component to the physics world and disabling withdraws it;
 * while slot_ is null the getters return fallbacks and calls that change motion do nothing. Those
 * calls go through movable(), so a kinematic body ignores them too. Lasting pushes add to pending
 * sums in the slot, while impulses and velocity changes reach the body at once, and both wake it.
 */
#include "platform/physics/Rigidbody.h"

#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsRecords.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

using physics_detail::toBt;
using physics_detail::toVec;

namespace {

// The Bullet body that forces act on: in the world and not kinematic.
btRigidBody* movable(physics_detail::Slot* slot) { return slot && slot->isDynamic() ? slot->body() : nullptr; }

}  // namespace

void Rigidbody::onEnable() { PhysicsWorld::of(runtime()).add(*this); }

void Rigidbody::onDisable() {
    // Uses find rather than of, so that disabling a body does not install a world just to leave
    // it.
    if (PhysicsWorld* world = PhysicsWorld::find(runtime())) world->remove(*this);
}

Vec3 Rigidbody::velocity() const { return slot_ ? toVec(slot_->body()->getLinearVelocity()) : Vec3(0); }

void Rigidbody::setVelocity(const Vec3& v) {
    if (btRigidBody* body = movable(slot_)) {
        body->setLinearVelocity(toBt(v));
        // Bullet does not integrate a sleeping body, so the new velocity would not move it unless
        // it is woken here.
        body->activate(true);
    }
}

Vec3 Rigidbody::angularVelocity() const { return slot_ ? toVec(slot_->body()->getAngularVelocity()) : Vec3(0); }

void Rigidbody::setAngularVelocity(const Vec3& w) {
    if (btRigidBody* body = movable(slot_)) {
        // Bullet applies the angular factor to torque impulses but not to a velocity set directly,
        // so axes locked by a zero factor are masked here.
        body->setAngularVelocity(toBt(w) * body->getAngularFactor());
        body->activate(true);
    }
}

Vec3 Rigidbody::worldCenterOfMass() const {
    return slot_ ? toVec(slot_->body()->getCenterOfMassPosition()) : transform().position();
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    btRigidBody* body = movable(slot_);
    if (!body) return;
    const btVector3 f = toBt(force);
    // Read from the body rather than the mass field, to match the mass Bullet uses right now. A
    // zero inverse mass gives 0 instead of a division by zero.
    const btScalar mass = body->getInvMass() > 0 ? 1 / body->getInvMass() : 0;
    switch (mode) {
        case ForceMode::Force: slot_->pendingForce += f; slot_->hasPending = true; break;
        case ForceMode::Acceleration: slot_->pendingForce += f * mass; slot_->hasPending = true; break;
        case ForceMode::Impulse: body->applyCentralImpulse(f); break;
        // Bullet divides an impulse by the mass, so multiplying first cancels it: a change of 3 on
        // a 2 kg body is an impulse of 6, which adds 3 to the velocity.
        case ForceMode::VelocityChange: body->applyCentralImpulse(f * mass); break;
    }
    body->activate(true);
}

void Rigidbody::addRelativeForce(const Vec3& force, ForceMode mode) {
    addForce(transform().rotation() * force, mode);
}

void Rigidbody::addForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
    btRigidBody* body = movable(slot_);
    if (!body) return;
    // The lever arm runs from the centre of mass, as both the cross product and applyImpulse need.
    // An arm of (1, 0, 0) with a force of (0, 2, 0) adds a torque of (0, 0, 2).
    const btVector3 arm = toBt(position) - body->getCenterOfMassPosition();
    const btScalar mass = body->getInvMass() > 0 ? 1 / body->getInvMass() : 0;
    const btVector3 f = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange ? toBt(force) * mass
                                                                                           : toBt(force);
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        slot_->pendingForce += f;
        slot_->pendingTorque += arm.cross(f);
        slot_->hasPending = true;
    } else {
        body->applyImpulse(f, arm);
    }
    body->activate(true);
}

void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
    btRigidBody* body = movable(slot_);
    if (!body) return;
    const btVector3 t = toBt(torque);
    switch (mode) {
        case ForceMode::Force: slot_->pendingTorque += t; slot_->hasPending = true; break;
        // Summed apart from pendingTorque, because converting it to a torque takes the inertia
        // tensor, not just the mass.
        case ForceMode::Acceleration: slot_->pendingAngularAcceleration += t; slot_->hasPending = true; break;
        case ForceMode::Impulse: body->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange:
            body->setAngularVelocity(body->getAngularVelocity() + t * body->getAngularFactor());
            break;
    }
    body->activate(true);
}

void Rigidbody::addRelativeTorque(const Vec3& torque, ForceMode mode) {
    addTorque(transform().rotation() * torque, mode);
}

void Rigidbody::addExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    btRigidBody* body = movable(slot_);
    if (!body) return;
    btVector3 min, max;
    body->getAabb(min, max);
    // The point of the body's bounding box closest to the blast. A blast inside the box is at
    // distance 0 and pushes with full force.
    const Vec3 nearest = glm::clamp(position, toVec(min), toVec(max));
    const float distance = glm::length(nearest - position);
    if (radius > 0 && distance > radius) return;
    // With a radius of 4 and a distance of 1 the push keeps 0.75 of its force.
    const float falloff = radius > 0 ? 1 - distance / radius : 1;
    const Vec3 centre = toVec(body->getCenterOfMassPosition());
    const Vec3 away = centre - (position - Vec3(0, upwardsModifier, 0));
    // When the shifted blast point falls on the centre of mass there is no direction to normalize,
    // so the push goes straight up.
    const Vec3 direction = glm::dot(away, away) > 1e-12f ? glm::normalize(away) : Vec3(0, 1, 0);
    addForce(direction * (force * falloff), mode);
}

bool Rigidbody::isSleeping() const {
    const btRigidBody* body = movable(slot_);
    // A kinematic body, or one outside the world, counts as awake.
    return body && !body->isActive();
}

void Rigidbody::sleep() {
    if (btRigidBody* body = movable(slot_)) {
        // Both velocities are cleared so that waking the body later does not resume its old
        // motion.
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::wakeUp() {
    if (btRigidBody* body = movable(slot_)) body->activate(true);
}

STEADY_REGISTER(Rigidbody) {
    r.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("freezeRotation", &Rigidbody::freezeRotation);
}

}  // namespace engine
