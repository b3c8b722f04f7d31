/*
 * Answers ray, sweep and overlap questions against the Bullet world in terms of the engine's
 * colliders. Each query builds a callback that filters twice: `accepts()` turns away whole slots
 * before the narrow test, then `hitCollider()` resolves the part that was hit to a collider and
 * checks that collider's own layer. Single-hit queries keep the nearest result in the callback and
 * turn it into a RaycastHit with `makeHit()`; the list queries fill the caller's vector, which
 * they clear first.
 */
#include <algorithm>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/BulletScene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

// Ray, sweep and overlap queries of BulletScene.
namespace engine::physics_detail {

namespace {

const Slot* slotOfProxy(const btBroadphaseProxy* proxy) {
    return slotOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

// Compound shapes report the part they hit as its index; other shapes leave it unset.
int partOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

// With `all` null it keeps the nearest hit and shortens the ray to it as it goes; with `all` set
// it records each accepted hit and leaves the ray at full length, so farther ones are still found.
struct RayCallback : btCollisionWorld::RayResultCallback {
    RayCallback(const BulletScene& scene, const QueryFilter& filter, btScalar length, std::vector<RaycastHit>* all)
        : scene(scene), filter(filter), length(length), all(all) {
        // Mesh colliders are one-sided, as seen from outside.
        m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Slot* slot = slotOfProxy(proxy);
        return slot && scene.accepts(*slot, filter);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const ColliderRecord* record = scene.hitCollider(r.m_collisionObject, partOf(r.m_localShapeInfo), filter);
        // Leaving the fraction as it was keeps a refused part from hiding what lies behind it.
        if (!record) return m_closestHitFraction;
        const btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (all) {
            // The point stays zero here; `raycastAll()` works it out from the distance for the
            // hits it keeps.
            all->push_back(BulletScene::makeHit(*record, btVector3(0, 0, 0), normal.normalized(), r.m_hitFraction * length));
            return m_closestHitFraction;
        }
        // The limit starts at 1, so the test on `best` lets in a first hit at the very end of the
        // ray. Later ties lose to the hit already held.
        if (r.m_hitFraction >= m_closestHitFraction && best) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        best = record;
        bestNormal = normal.normalized();
        return r.m_hitFraction;
    }

    const BulletScene& scene;
    QueryFilter filter;
    btScalar length;
    std::vector<RaycastHit>* all;
    const ColliderRecord* best = nullptr;
    btVector3 bestNormal{0, 0, 0};
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const BulletScene& scene, const QueryFilter& filter) : scene(scene), filter(filter) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Slot* slot = slotOfProxy(proxy);
        return slot && scene.accepts(*slot, filter);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const ColliderRecord* record = scene.hitCollider(r.m_hitCollisionObject, partOf(r.m_localShapeInfo), filter);
        if (!record || (best && r.m_hitFraction >= m_closestHitFraction)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        best = record;
        // Bullet gives this point in world space despite its name, so unlike the normal it needs
        // no conversion.
        point = r.m_hitPointLocal;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }

    const BulletScene& scene;
    QueryFilter filter;
    const ColliderRecord* best = nullptr;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const BulletScene& scene, const QueryFilter& filter, const btCollisionObject& probe,
                    std::vector<Collider*>& out)
        : scene(scene), filter(filter), probe(probe), out(out) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Slot* slot = slotOfProxy(proxy);
        return slot && scene.accepts(*slot, filter);
    }

    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet can also report points where the shapes are near but still apart; only touching
        // or overlapping ones count.
        if (p.getDistance() > 0) return 0;
        // The probe can be on either side of the pair, and the part index must come from the other
        // side.
        const bool probeFirst = w0->getCollisionObject() == &probe;
        const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        const ColliderRecord* record = scene.hitCollider(other, probeFirst ? index1 : index0, filter);
        if (record && std::find(out.begin(), out.end(), record->collider) == out.end()) out.push_back(record->collider);
        return 0;
    }

    const BulletScene& scene;
    QueryFilter filter;
    const btCollisionObject& probe;
    std::vector<Collider*>& out;
};

}  // namespace

// Hollow slots are never hit, and slots that are not solid only when the filter asks for triggers.
// The layer test needs one shared bit: layers 0110 pass a mask of 0100 but not one of 1000.
bool BulletScene::accepts(const Slot& slot, const QueryFilter& filter) const {
    if (slot.hollow || (!slot.solid() && !filter.triggers)) return false;
    return (slot.queryLayers & filter.mask) != 0;
}

// Gives null when the object has no slot, the index leads to no collider, or the owner is outside
// the mask or being destroyed. The layer is tested again because `accepts()` judged the slot as a
// whole, not this collider.
ColliderRecord* BulletScene::hitCollider(const btCollisionObject* object, int childIndex, const QueryFilter& filter) const {
    const Slot* slot = slotOf(object);
    ColliderRecord* record = slot ? slot->colliderAt(childIndex) : nullptr;
    if (!record) return nullptr;
    const GameObject& owner = record->collider->gameObject();
    // An object on its way out is no longer there to be hit.
    if ((layerBit(owner.layer()) & filter.mask) == 0 || owner.isDestroying()) return nullptr;
    return record;
}

// Expects world-space values and a normal of unit length; nothing is converted but the types.
RaycastHit BulletScene::makeHit(const ColliderRecord& record, const btVector3& point, const btVector3& normal,
                                float distance) {
    RaycastHit hit;
    hit.collider.reset(record.collider);
    hit.rigidbody.reset(record.slot ? record.slot->rigidbody : nullptr);
    hit.point = toVec(point);
    hit.normal = toVec(normal);
    hit.distance = distance;
    return hit;
}

std::optional<RaycastHit> BulletScene::raycast(const Vec3& from, const Vec3& to, const QueryFilter& filter) {
    const btScalar length = glm::length(to - from);
    if (length <= 0) return std::nullopt;
    RayCallback callback(*this, filter, length, nullptr);
    world_->rayTest(toBt(from), toBt(to), callback);
    if (!callback.best) return std::nullopt;
    // A ray from z = 0 to z = 20 that hits at fraction 0.25 gives the point z = 5 and the distance
    // 5.
    const btVector3 point = toBt(from).lerp(toBt(to), callback.m_closestHitFraction);
    return makeHit(*callback.best, point, callback.bestNormal, callback.m_closestHitFraction * length);
}

void BulletScene::raycastAll(const Vec3& from, const Vec3& to, const QueryFilter& filter, std::vector<RaycastHit>& out) {
    out.clear();
    const btScalar length = glm::length(to - from);
    if (length <= 0) return;
    RayCallback callback(*this, filter, length, &out);
    world_->rayTest(toBt(from), toBt(to), callback);
    // Bullet reports hits in no particular order, and a mesh may report several triangles.
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    const Vec3 direction = (to - from) / length;
    std::size_t kept = 0;
    // Packs the nearest hit of each collider to the front, which relies on the sort. Hits on A at
    // 2, B at 5 and A at 7 leave A at 2 and B at 5, with `kept` at 2.
    for (std::size_t i = 0; i < out.size(); ++i) {
        bool seen = false;
        for (std::size_t j = 0; j < kept && !seen; ++j) seen = out[j].collider == out[i].collider;
        if (seen) continue;
        if (kept != i) out[kept] = std::move(out[i]);
        out[kept].point = from + direction * out[kept].distance;
        ++kept;
    }
    out.resize(kept);
}

// The distance is how far the sphere's centre travels before contact, not how far away the contact
// point is: a radius of 0.5 sent straight at a wall 10 m ahead gives about 9.5.
std::optional<RaycastHit> BulletScene::sphereCast(const Vec3& from, const Vec3& to, float radius, const QueryFilter& filter) {
    const btScalar length = glm::length(to - from);
    if (length <= 0 || radius <= 0) return std::nullopt;
    btSphereShape sphere(radius);
    SweepCallback callback(*this, filter);
    world_->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), toBt(from)),
                            btTransform(btQuaternion::getIdentity(), toBt(to)), callback);
    if (!callback.best) return std::nullopt;
    return makeHit(*callback.best, callback.point, callback.normal.normalized(), callback.m_closestHitFraction * length);
}

std::optional<RaycastHit> BulletScene::capsuleCast(const Vec3& from, const Vec3& to, float radius, float height,
                                                   const QueryFilter& filter) {
    const btScalar length = glm::length(to - from);
    if (length <= 0 || radius <= 0) return std::nullopt;
    // Bullet's capsule is centred; `from` is the centre of the lower sphere.
    const btScalar cylinder = std::max(btScalar(0), height - 2 * radius);
    // `height` counts both caps: 1.8 with radius 0.4 leaves a cylinder of 1.0, so the centre sits
    // 0.5 above `from`. A height under two radii leaves no cylinder, just a sphere.
    btCapsuleShape capsule(radius, cylinder);
    const btVector3 lift(0, cylinder / 2, 0);
    SweepCallback callback(*this, filter);
    world_->convexSweepTest(&capsule, btTransform(btQuaternion::getIdentity(), toBt(from) + lift),
                            btTransform(btQuaternion::getIdentity(), toBt(to) + lift), callback);
    if (!callback.best) return std::nullopt;
    return makeHit(*callback.best, callback.point, callback.normal.normalized(), callback.m_closestHitFraction * length);
}

void BulletScene::overlapSphere(const Vec3& center, float radius, const QueryFilter& filter, std::vector<Collider*>& out) {
    out.clear();
    if (radius <= 0) return;
    btSphereShape sphere(radius);
    // Never added to the world; it only carries the sphere for this one test, so both can live on
    // the stack.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    OverlapCallback callback(*this, filter, probe, out);
    world_->contactTest(&probe, callback);
}

}  // namespace engine::physics_detail
