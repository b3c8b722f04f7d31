#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "platform/physics/PhysicsTypes.h"

namespace engine {

namespace physics_detail {
struct Slot;
}

// A body moved by the physics world, made of the enabled colliders on its object and on
// children that have no rigid body of their own. A dynamic body writes its pose back to its
// transform after each physics step; a kinematic one follows its transform and pushes
// dynamic bodies out of the way. Setting the transform of a dynamic body teleports it.
// Settings (mass, drags, gravity, kinematic) may change at any time and apply at the next step.
// The collision matrix sees the whole body on its own object's layer; queries test each
// collider's own layer. A collider's body is chosen when the collider is enabled.
class Rigidbody : public Behaviour {
public:
    float mass = 1;
    float drag = 0;            // slows linear motion, per second
    float angularDrag = 0.05f;  // slows rotation, per second
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;

    // In world space; angular velocity in radians per second. Zero when not in the world.
    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& w);
    Vec3 worldCenterOfMass() const;

    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    // A push away from `position` (shifted down by `upwardsModifier` for its direction, which
    // lifts what it throws), fading linearly to nothing at `radius` from the body's nearest
    // point; a zero radius gives the full force at any distance.
    void addExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    bool isSleeping() const;
    void sleep();
    void wakeUp();

    bool inWorld() const { return slot_ != nullptr; }

    // World plumbing.
    physics_detail::Slot* slot() const { return slot_; }
    void setSlot(physics_detail::Slot* slot) { slot_ = slot; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    physics_detail::Slot* slot_ = nullptr;
};

}  // namespace engine
