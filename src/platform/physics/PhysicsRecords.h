#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"

namespace engine {
class CharacterJoint;
class GameObject;
class Rigidbody;
}

// The physics world's bookkeeping behind the components: one record per collider in the
// world and one slot per Bullet collision object.
namespace engine::physics_detail {

struct Slot;

struct ColliderRecord {
    Collider* collider = nullptr;
    Slot* slot = nullptr;
    std::size_t index = 0;  // in BulletScene's record list
    // Index in the slot's compound; kDirect when the slot holds the shape itself, kUnused when
    // the collider has no shape in the slot.
    int child = kUnused;
    static constexpr int kDirect = -1;
    static constexpr int kUnused = -2;

    // What the shape was built from, to notice changes.
    ColliderShape built;
    Vec3 builtScale{1};
    Vec3 builtCenter{0};
    float builtFriction = 0;
    float builtBounciness = 0;
    bool builtTrigger = false;
    bool builtForMovingBody = false;
    bool warned = false;

    std::unique_ptr<btCollisionShape> shape;      // nullptr when the collider has nothing to build
    std::unique_ptr<btTriangleMesh> triangles;    // storage of a triangle-mesh shape
    btTransform local = btTransform::getIdentity();  // pose in the body's frame (body slots)
    Mat4 lastRelative{1};  // collider object relative to the body object, for child colliders
};

enum class SlotKind { Static, Body, Trigger };

struct BodySettings {
    float mass = 1;
    float drag = 0;
    float angularDrag = 0;
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;
    friend bool operator==(const BodySettings&, const BodySettings&) = default;
};

struct Slot {
    SlotKind kind = SlotKind::Static;
    GameObject* owner = nullptr;      // the object whose transform places the slot
    Rigidbody* rigidbody = nullptr;   // the body itself, or the body a trigger moves with
    std::vector<ColliderRecord*> colliders;
    std::size_t index = 0;            // in BulletScene's slot list
    int depth = 0;                    // of the owner in its hierarchy: parents write back first

    std::unique_ptr<btCollisionObject> object;  // a btRigidBody for body slots
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> placeholder;  // a body without solid colliders
    btVector3 comOffset{0, 0, 0};  // from the owner's origin to the centre of mass, owner frame
    bool inBullet = false;
    bool dirty = false;
    bool hollow = false;      // a body with no solid collider: it moves but touches nothing
    bool wasActive = false;   // awake at the end of the previous step

    Mat4 synced{0};       // the owner's world matrix when last synced
    Vec3 syncedScale{1};
    int layer = 0;
    LayerMask queryLayers = 0;

    // Body slots.
    BodySettings applied;
    btVector3 velocityBefore{0, 0, 0};
    btVector3 pendingForce{0, 0, 0};
    btVector3 pendingTorque{0, 0, 0};
    btVector3 pendingAngularAcceleration{0, 0, 0};
    bool hasPending = false;

    btRigidBody* body() const { return static_cast<btRigidBody*>(object.get()); }
    bool isBody() const { return kind == SlotKind::Body; }
    bool isDynamic() const { return kind == SlotKind::Body && !applied.isKinematic; }
    bool hasRigidbody() const { return rigidbody != nullptr; }
    bool solid() const { return kind != SlotKind::Trigger; }
    // The collider a Bullet shape part stands for.
    ColliderRecord* colliderAt(int childIndex) const {
        const int wanted = compound ? childIndex : ColliderRecord::kDirect;
        for (ColliderRecord* r : colliders)
            if (r->child == wanted) return r;
        return nullptr;
    }
};

// One joint in the world and, while it holds, its Bullet constraint between the two bodies.
struct JointRecord {
    CharacterJoint* joint = nullptr;
    std::unique_ptr<btConeTwistConstraint> constraint;
    const Slot* a = nullptr;  // the joint's own body
    const Slot* b = nullptr;  // the connected body
};

inline Slot* slotOf(const btCollisionObject* object) {
    return object ? static_cast<Slot*>(object->getUserPointer()) : nullptr;
}

}  // namespace engine::physics_detail
