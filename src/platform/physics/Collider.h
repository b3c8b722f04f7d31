#pragma once
#include <cstdint>
#include <memory>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "platform/physics/CollisionMesh.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

namespace physics_detail {
struct ColliderRecord;
}

// What a collider asks the world to build, in the collider's local space before scaling.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Cylinder, ConvexMesh, TriangleMesh };
    Kind kind = Kind::Box;
    Vec3 size{1};        // box edge lengths
    float radius = 0.5f;  // sphere, capsule and cylinder
    float height = 2;     // capsule and cylinder, end to end
    int direction = 1;    // capsule and cylinder axis: 0 x, 1 y, 2 z
    std::shared_ptr<const CollisionMesh> mesh;

    friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

// Base of the collider components. An enabled collider on an active object is in its runtime's
// physics world: part of the nearest enabled rigid body at or above it, or a static collider
// when there is none. Its fields may change at any time; the world picks the change up at
// its next step.
class Collider : public Behaviour {
public:
    Vec3 center{0};
    bool isTrigger = false;
    float friction = 0.6f;    // multiplied with the other side's
    float bounciness = 0.0f;  // multiplied with the other side's

    // The rigid body this collider moves with; nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;
    // In the physics world now (enabled, active, with a usable shape).
    bool inWorld() const;
    // World-space bounds of the collider as the world last placed it; zero-size when not in it.
    void bounds(Vec3& min, Vec3& max) const;

    virtual ColliderShape shape() const = 0;

    // World plumbing.
    std::uint32_t physicsId() const { return physicsId_; }
    void setPhysicsId(std::uint32_t id) { physicsId_ = id; }
    physics_detail::ColliderRecord* record() const { return record_; }
    void setRecord(physics_detail::ColliderRecord* record) { record_ = record; }

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    physics_detail::ColliderRecord* record_ = nullptr;
    std::uint32_t physicsId_ = 0;
};

}  // namespace engine
