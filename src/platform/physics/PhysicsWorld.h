#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Math.h"
#include "platform/physics/CollisionMesh.h"
#include "platform/physics/PhysicsTypes.h"

namespace engine {

class CharacterJoint;
class Collider;
class GameObject;
class Rigidbody;
class Runtime;

namespace physics_detail {
class BulletScene;
}

// The physics of one runtime, kept among its services. It steps once per fixed step of scaled
// time (so nothing moves while the time scale is 0) and then calls the contact and trigger
// callbacks, after the behaviours' fixedUpdate. Callbacks reach every component of the
// collider's object and of its body's object, enabled or not, as messages do; contacts need a
// moving body on one side, trigger notices a body of any kind. Colliders and rigid bodies enter
// the world when they are enabled on an active object and leave it at once when disabled,
// deactivated or destroyed.
class PhysicsWorld {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The runtime's world, installed on first use. Installing it before the first frame keeps
    // its frame hooks out of the way of hooks that are running.
    static PhysicsWorld& of(Runtime& runtime);
    static PhysicsWorld* find(Runtime& runtime);

    Vec3 gravity() const;
    void setGravity(const Vec3& gravity);
    // What QueryTriggers::UseGlobal means; true at first.
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void setQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

    // The collision matrix: every layer touches every layer until told otherwise.
    void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool getIgnoreLayerCollision(int layerA, int layerB) const;
    // Two colliders that pass through each other; it lasts while both exist.
    void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool getIgnoreCollision(const Collider& a, const Collider& b) const;

    // Queries see the world as of the last step, with transforms moved since then picked up
    // once a frame. A zero direction or distance finds nothing.
    std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                      LayerMask mask = kDefaultRaycastLayers,
                                      QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Every collider along the ray once, nearest first; `out` is reused.
    void raycastAll(std::vector<RaycastHit>& out, const Vec3& origin, const Vec3& direction,
                    float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
                    QueryTriggers triggers = QueryTriggers::UseGlobal);
    std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                       LayerMask mask = kDefaultRaycastLayers,
                                       QueryTriggers triggers = QueryTriggers::UseGlobal);
    // The first collider between two points.
    std::optional<RaycastHit> linecast(const Vec3& start, const Vec3& end, LayerMask mask = kDefaultRaycastLayers,
                                       QueryTriggers triggers = QueryTriggers::UseGlobal);
    // A sphere swept along a ray; colliders it starts inside are not reported.
    std::optional<RaycastHit> sphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                         float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
                                         QueryTriggers triggers = QueryTriggers::UseGlobal);
    // An upright capsule (`radius`, `height` end to end, `bottom` the centre of its lower
    // sphere) swept along a ray; colliders it starts inside are not reported. The player
    // motor moves with it.
    std::optional<RaycastHit> capsuleCast(const Vec3& bottom, float radius, float height, const Vec3& direction,
                                          float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
                                          QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Colliders touching or inside the sphere, each once; `out` is reused.
    void overlapSphere(std::vector<Collider*>& out, const Vec3& center, float radius, LayerMask mask = kAllLayers,
                       QueryTriggers triggers = QueryTriggers::UseGlobal);
    std::vector<Collider*> overlapSphere(const Vec3& center, float radius, LayerMask mask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::UseGlobal);

    // Where a mesh collider without mesh data of its own gets one (the object's visible mesh).
    using MeshSource = std::function<std::shared_ptr<const CollisionMesh>(GameObject&)>;
    void setMeshSource(MeshSource source) { meshSource_ = std::move(source); }
    std::shared_ptr<const CollisionMesh> meshFor(GameObject& object) const;
    // Works out now the convex hull a moving convex mesh collider of this mesh and world scale
    // will need, so a body switched on in play finds it ready.
    void prepareHull(const std::shared_ptr<const CollisionMesh>& mesh, const Vec3& scale);

    // The two halves of a fixed step, run by the frame hooks; benchmarks and tools may call
    // them directly.
    void step(float dt);
    void deliverContacts();
    // Moves collision objects to their transforms now rather than at the next query or step.
    void syncTransforms();

    struct Stats {
        int colliders = 0;
        int staticColliders = 0;
        int bodies = 0;
        int triggers = 0;
        int touchingPairs = 0;
    };
    Stats stats() const;

    // Component plumbing.
    void add(Collider& collider);
    void remove(Collider& collider);
    void forget(Collider& collider);
    void add(Rigidbody& body);
    void remove(Rigidbody& body);
    void add(CharacterJoint& joint);
    void remove(CharacterJoint& joint);

private:
    bool hitsTriggers(QueryTriggers triggers) const;
    void syncForQuery();

    Runtime& runtime_;
    std::unique_ptr<physics_detail::BulletScene> scene_;
    MeshSource meshSource_;
    bool queriesHitTriggers_ = true;
    std::int64_t syncedFrame_ = -1;
    int stepHook_ = 0;
    int contactHook_ = 0;
};

}  // namespace engine
