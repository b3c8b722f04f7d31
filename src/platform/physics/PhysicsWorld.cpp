#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/Runtime.h"
#include "platform/physics/BulletScene.h"

namespace engine {

namespace {

// Far enough for any level; Bullet's single precision gets coarse beyond it.
constexpr float kLongestQuery = 100000.0f;

}  // namespace

PhysicsWorld::PhysicsWorld(Runtime& runtime)
    : runtime_(runtime), scene_(std::make_unique<physics_detail::BulletScene>()) {
    // Callbacks have a hook of their own after the step, so behaviours can change colliders and
    // bodies while no simulation step is running.
    stepHook_ = runtime_.addHook(FramePhase::FixedStep, [this] { step(runtime_.time().fixedDeltaTime()); });
    contactHook_ = runtime_.addHook(FramePhase::AfterFixedStep, [this] { deliverContacts(); });
}

// Both hooks capture this, so they must be gone before the world is.
PhysicsWorld::~PhysicsWorld() {
    runtime_.removeHook(stepHook_);
    runtime_.removeHook(contactHook_);
}

// Creates the world if the runtime has none, which also installs its hooks. Use find where a
// missing world should stay missing.
PhysicsWorld& PhysicsWorld::of(Runtime& runtime) {
    if (PhysicsWorld* world = runtime.services().find<PhysicsWorld>()) return *world;
    return runtime.services().emplace<PhysicsWorld>(runtime);
}

PhysicsWorld* PhysicsWorld::find(Runtime& runtime) { return runtime.services().find<PhysicsWorld>(); }

Vec3 PhysicsWorld::gravity() const { return scene_->gravity(); }
void PhysicsWorld::setGravity(const Vec3& gravity) { scene_->setGravity(gravity); }

void PhysicsWorld::ignoreLayerCollision(int layerA, int layerB, bool ignore) {
    // The scene stores whether layers collide, the opposite of ignoring, so the flag is inverted
    // here and again in the getter.
    scene_->setLayerCollision(layerA, layerB, !ignore);
}

bool PhysicsWorld::getIgnoreLayerCollision(int layerA, int layerB) const { return !scene_->layersCollide(layerA, layerB); }

void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore) { scene_->setIgnoreCollision(a, b, ignore); }

bool PhysicsWorld::getIgnoreCollision(const Collider& a, const Collider& b) const { return scene_->isIgnored(a, b); }

// Settles the three-way choice to a plain yes or no: Collide is yes, Ignore is no, and UseGlobal
// follows queriesHitTriggers_ at the time of the query.
bool PhysicsWorld::hitsTriggers(QueryTriggers triggers) const {
    return triggers == QueryTriggers::Collide || (triggers == QueryTriggers::UseGlobal && queriesHitTriggers_);
}

// Only the first query of a frame pays for a sync. An object moved after that is not synced by
// later queries of the same frame; call syncTransforms when they must see the move.
void PhysicsWorld::syncForQuery() {
    const std::int64_t frame = runtime_.time().frameCount();
    if (frame == syncedFrame_) return;
    syncedFrame_ = frame;
    scene_->syncTransforms();
}

// Syncs unconditionally and marks the frame as done, so that the next query in it does not repeat
// the work.
void PhysicsWorld::syncTransforms() {
    syncedFrame_ = runtime_.time().frameCount();
    scene_->syncTransforms();
}

namespace {

// Rejects what rayEnd cannot handle: a direction shorter than about 1e-6 has no usable normal, and
// infinite or NaN parts would spoil the end point. A NaN distance fails the first comparison,
// while an infinite one passes and is cut in rayEnd.
bool validRay(const Vec3& direction, float maxDistance) {
    return maxDistance > 0 && glm::dot(direction, direction) > 1e-12f && std::isfinite(direction.x) &&
           std::isfinite(direction.y) && std::isfinite(direction.z);
}

// The direction's length does not matter: from the origin, (0,0,2) with distance 10 ends at
// (0,0,10). An infinite distance becomes kLongestQuery, which keeps the end point finite.
Vec3 rayEnd(const Vec3& origin, const Vec3& direction, float maxDistance) {
    return origin + glm::normalize(direction) * std::min(maxDistance, kLongestQuery);
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                LayerMask mask, QueryTriggers triggers) {
    if (!validRay(direction, maxDistance)) return std::nullopt;
    syncForQuery();
    return scene_->raycast(origin, rayEnd(origin, direction, maxDistance), {mask, hitsTriggers(triggers)});
}

void PhysicsWorld::raycastAll(std::vector<RaycastHit>& out, const Vec3& origin, const Vec3& direction,
                              float maxDistance, LayerMask mask, QueryTriggers triggers) {
    // Cleared before the check, so a rejected ray leaves an empty list and not the hits of an
    // earlier call.
    out.clear();
    if (!validRay(direction, maxDistance)) return;
    syncForQuery();
    scene_->raycastAll(origin, rayEnd(origin, direction, maxDistance), {mask, hitsTriggers(triggers)}, out);
}

// Convenience form that allocates a new list on each call; frequent callers can reuse a vector
// with the other overload.
std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 LayerMask mask, QueryTriggers triggers) {
    std::vector<RaycastHit> hits;
    raycastAll(hits, origin, direction, maxDistance, mask, triggers);
    return hits;
}

// Both ends are given, so there is no direction to check and the kLongestQuery limit does not
// apply.
std::optional<RaycastHit> PhysicsWorld::linecast(const Vec3& start, const Vec3& end, LayerMask mask,
                                                 QueryTriggers triggers) {
    syncForQuery();
    return scene_->raycast(start, end, {mask, hitsTriggers(triggers)});
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                                   float maxDistance, LayerMask mask, QueryTriggers triggers) {
    if (!validRay(direction, maxDistance)) return std::nullopt;
    syncForQuery();
    return scene_->sphereCast(origin, rayEnd(origin, direction, maxDistance), radius, {mask, hitsTriggers(triggers)});
}

// The sweep is described by the capsule's bottom: start and end are both positions of that point,
// and the scene gets the height separately.
std::optional<RaycastHit> PhysicsWorld::capsuleCast(const Vec3& bottom, float radius, float height,
                                                    const Vec3& direction, float maxDistance, LayerMask mask,
                                                    QueryTriggers triggers) {
    if (!validRay(direction, maxDistance)) return std::nullopt;
    syncForQuery();
    return scene_->capsuleCast(bottom, rayEnd(bottom, direction, maxDistance), radius, height,
                               {mask, hitsTriggers(triggers)});
}

void PhysicsWorld::overlapSphere(std::vector<Collider*>& out, const Vec3& center, float radius, LayerMask mask,
                                 QueryTriggers triggers) {
    syncForQuery();
    scene_->overlapSphere(center, radius, {mask, hitsTriggers(triggers)}, out);
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const Vec3& center, float radius, LayerMask mask,
                                                   QueryTriggers triggers) {
    std::vector<Collider*> found;
    overlapSphere(found, center, radius, mask, triggers);
    return found;
}

// Gives nullptr while no mesh source is installed, so a mesh collider without data of its own
// stays without.
std::shared_ptr<const CollisionMesh> PhysicsWorld::meshFor(GameObject& object) const {
    return meshSource_ ? meshSource_(object) : nullptr;
}

void PhysicsWorld::prepareHull(const std::shared_ptr<const CollisionMesh>& mesh, const Vec3& scale) {
    scene_->prepareHull(mesh, scale);
}

void PhysicsWorld::step(float dt) { scene_->step(dt); }

// Runs user callbacks, which may add or remove colliders in this same world.
void PhysicsWorld::deliverContacts() { scene_->contacts().deliver(); }

PhysicsWorld::Stats PhysicsWorld::stats() const {
    return {scene_->colliderCount(), scene_->staticCount(), scene_->bodyCount(), scene_->triggerCount(),
            scene_->contacts().touchingPairs()};
}

void PhysicsWorld::add(Collider& collider) { scene_->addCollider(collider); }
void PhysicsWorld::remove(Collider& collider) { scene_->removeCollider(collider); }
void PhysicsWorld::forget(Collider& collider) { scene_->forgetCollider(collider); }
void PhysicsWorld::add(Rigidbody& body) { scene_->addBody(body); }
void PhysicsWorld::remove(Rigidbody& body) { scene_->removeBody(body); }
void PhysicsWorld::add(CharacterJoint& joint) { scene_->addJoint(joint); }
void PhysicsWorld::remove(CharacterJoint& joint) { scene_->removeJoint(joint); }

}  // namespace engine
