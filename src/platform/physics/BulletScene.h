#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/ContactTracker.h"
#include "platform/physics/PhysicsRecords.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/ShapeFactory.h"

namespace engine {
class CharacterJoint;
class Collider;
class GameObject;
class Rigidbody;
}

namespace engine::physics_detail {

class BulletScene;

// Decides which pairs of collision objects Bullet examines at all: the layer matrix, ignored
// collider pairs, and pairs that could never produce a contact or a trigger notice.
struct PairFilter : btOverlapFilterCallback {
    const BulletScene* scene = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

struct QueryFilter {
    LayerMask mask = kAllLayers;
    bool triggers = true;
};

// The Bullet side of a physics world: collision objects for the colliders and bodies of one
// runtime, kept in step with their transforms, stepped, and asked for contacts and queries.
class BulletScene {
public:
    BulletScene();
    ~BulletScene();
    BulletScene(const BulletScene&) = delete;
    BulletScene& operator=(const BulletScene&) = delete;

    void addCollider(Collider& collider);
    void prepareHull(const std::shared_ptr<const CollisionMesh>& mesh, const Vec3& scale);
    void removeCollider(Collider& collider);
    void forgetCollider(Collider& collider);
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    void addJoint(CharacterJoint& joint);
    void removeJoint(CharacterJoint& joint);

    Vec3 gravity() const;
    void setGravity(const Vec3& gravity);
    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;
    void setIgnoreCollision(Collider& a, Collider& b, bool ignore);
    bool isIgnored(const Collider& a, const Collider& b) const;
    bool mayCollide(const Slot& a, const Slot& b) const;

    // One step of `dt` seconds: pick up changes of the scene, simulate, write dynamic bodies
    // back to their transforms and note the contacts.
    void step(float dt);
    // Moves collision objects to where their transforms are now (queries call it once a frame).
    void syncTransforms();
    ContactTracker& contacts() { return contacts_; }

    std::optional<RaycastHit> raycast(const Vec3& from, const Vec3& to, const QueryFilter& filter);
    void raycastAll(const Vec3& from, const Vec3& to, const QueryFilter& filter, std::vector<RaycastHit>& out);
    std::optional<RaycastHit> sphereCast(const Vec3& from, const Vec3& to, float radius, const QueryFilter& filter);
    std::optional<RaycastHit> capsuleCast(const Vec3& from, const Vec3& to, float radius, float height,
                                          const QueryFilter& filter);
    void overlapSphere(const Vec3& center, float radius, const QueryFilter& filter, std::vector<Collider*>& out);

    // Query helpers.
    bool accepts(const Slot& slot, const QueryFilter& filter) const;
    ColliderRecord* hitCollider(const btCollisionObject* object, int childIndex, const QueryFilter& filter) const;
    static RaycastHit makeHit(const ColliderRecord& record, const btVector3& point, const btVector3& normal,
                              float distance);

    float stepSeconds() const { return dt_; }
    int staticCount() const;
    int bodyCount() const { return static_cast<int>(bodies_.size()); }
    int triggerCount() const;
    int colliderCount() const { return static_cast<int>(records_.size()); }

private:
    Slot& newSlot(SlotKind kind, GameObject& owner);
    void destroySlot(Slot& slot);
    ColliderRecord& newRecord();
    void reserveSpares();
    void place(ColliderRecord& record);
    void unplace(ColliderRecord& record);
    void rebuild(Slot& slot);
    void buildShape(ColliderRecord& record, bool forMovingBody);
    void composeBody(Slot& slot);
    void configureBody(Slot& slot);
    void addToBullet(Slot& slot);
    void removeFromBullet(Slot& slot);
    void wakeTouching(const btCollisionObject& object);
    // Joints hold while both their bodies are in the world and dynamic: built when they come
    // to be, dropped before either body leaves Bullet.
    void updateJoints();
    void releaseJoints(const Slot& slot);
    void releaseJoint(JointRecord& record);
    void refreshLayers(Slot& slot);
    btTransform slotTransform(const Slot& slot) const;
    void placeInBullet(Slot& slot, bool fromStep);
    bool childCollidersMoved(Slot& slot) const;
    void syncFromScene();
    void applyPending(Slot& slot);
    void writeBack();
    void gatherContacts();
    btVector3 velocityOf(const Slot& slot) const;
    static Rigidbody* nearestBody(GameObject& object);
    static BodySettings settingsOf(const Rigidbody& body);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    PairFilter filter_;

    std::vector<std::unique_ptr<JointRecord>> joints_;
    // Bumped whenever a body enters or leaves Bullet (a change between kinematic and dynamic
    // does both) or a joint comes or goes: the joints are looked at only then.
    std::uint64_t bodyEpoch_ = 0;
    std::uint64_t jointsSeenAt_ = ~std::uint64_t{0};
    std::vector<std::unique_ptr<ColliderRecord>> records_;
    std::vector<std::unique_ptr<Slot>> slots_;
    // Slots and records out of use, kept (with their lists' capacity) for the next collider, so
    // fragments and thrown bottles coming into the world allocate nothing.
    std::vector<std::unique_ptr<ColliderRecord>> spareRecords_;
    std::vector<std::unique_ptr<Slot>> spareSlots_;
    std::vector<Slot*> bodies_;  // by hierarchy depth, parents first
    std::vector<ColliderRecord*> scratchRecords_;
    std::vector<const btCollisionObject*> touching_;  // scratch of wakeTouching
    std::vector<Collider*> scratchColliders_;
    std::array<LayerMask, 32> layerRows_{};
    std::vector<std::uint64_t> ignoredPairs_;  // sorted collider-id pairs
    ContactTracker contacts_;
    HullCache hulls_;
    std::uint32_t nextColliderId_ = 1;
    float dt_ = 0.02f;
};

}  // namespace engine::physics_detail
