#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/BulletScene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

// The per-step half of BulletScene: scene → Bullet before the step, Bullet → scene after it.
namespace engine::physics_detail {

namespace {

// The relative matrices come from an inverse and a product, so they differ by rounding even when
// nothing moved. An exact comparison would rebuild bodies for that noise.
bool nearlyEqual(const Mat4& a, const Mat4& b) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::abs(a[c][r] - b[c][r]) > 1e-5f) return false;
    return true;
}

}  // namespace

void BulletScene::step(float dt) {
    if (dt <= 0) return;
    if (dt != dt_) {
        dt_ = dt;
        for (Slot* s : bodies_) configureBody(*s);
    }
    syncFromScene();
    updateJoints();
    world_->stepSimulation(dt, 0);
    writeBack();
    gatherContacts();
}

void BulletScene::syncFromScene() {
    // A collider that became or stopped being a trigger needs a new home; any other change of
    // its fields rebuilds the slot it is in.
    scratchRecords_.clear();
    for (auto& record : records_) {
        const Collider& c = *record->collider;
        // Placing the record again builds it from its current fields, so the other comparisons can
        // be skipped.
        if (c.isTrigger != record->builtTrigger) {
            scratchRecords_.push_back(record.get());
            continue;
        }
        if (record->slot && (c.center != record->builtCenter || c.friction != record->builtFriction ||
                             c.bounciness != record->builtBounciness || !(c.shape() == record->built)))
            record->slot->dirty = true;
    }
    for (ColliderRecord* r : scratchRecords_) {
        unplace(*r);
        place(*r);
    }
    scratchRecords_.clear();

    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = *slots_[i];
        if (s.isBody()) {
            const BodySettings now = settingsOf(*s.rigidbody);
            if (now != s.applied) {
                const bool kinematicChanged = now.isKinematic != s.applied.isKinematic;
                s.applied = now;
                // Bullet files static, kinematic and dynamic bodies apart: re-enter the world.
                if (kinematicChanged) s.dirty = true;
                else configureBody(s);
            }
            // Colliders below a body are baked into its shape, so one that shifted against the
            // body calls for a rebuild.
            if (!s.dirty && childCollidersMoved(s)) s.dirty = true;
        }
        if (s.dirty) {
            rebuild(s);
        } else {
            const LayerMask before = s.queryLayers;
            const int layer = s.layer;
            refreshLayers(s);
            // Pairs accepted under the old layer would otherwise stay, so the slot enters the
            // world anew.
            if (s.inBullet && (s.layer != layer || s.queryLayers != before)) {
                removeFromBullet(s);
                addToBullet(s);
            }
            placeInBullet(s, true);
        }
        if (s.isBody()) {
            applyPending(s);
            // Taken before the simulation, so contacts report the speed at which things met and
            // not the one left after the solver's response.
            s.velocityBefore = s.body()->getLinearVelocity();
        }
    }
}

void BulletScene::syncTransforms() {
    for (std::size_t i = 0; i < slots_.size(); ++i) placeInBullet(*slots_[i], false);
}

void BulletScene::placeInBullet(Slot& s, bool fromStep) {
    if (!s.object) return;
    const Transform& t = s.owner->transform();
    const Mat4& world = t.localToWorld();
    if (world != s.synced) {
        if (t.lossyScale() != s.syncedScale) {
            rebuild(s);
        } else {
            const btTransform pose = slotTransform(s);
            s.object->setWorldTransform(pose);
            s.synced = world;
            if (s.isDynamic()) {
                s.object->setInterpolationWorldTransform(pose);
                s.body()->activate(true);
            } else if (s.kind == SlotKind::Static && s.inBullet) {
                wakeTouching(*s.object);
            }
            // The step refreshes the bounds of every awake object itself; a query between steps
            // needs them now.
            if (s.inBullet && !(fromStep && s.object->isActive())) world_->updateSingleAabb(s.object.get());
        }
    }
}

bool BulletScene::childCollidersMoved(Slot& s) const {
    const Mat4* ownerInverse = nullptr;
    Mat4 inverse;
    for (const ColliderRecord* r : s.colliders) {
        // A collider on the body's own object cannot shift against it. A changed centre is caught
        // by syncFromScene.
        if (!r->shape || &r->collider->gameObject() == s.owner) continue;
        if (!ownerInverse) {
            inverse = glm::inverse(s.owner->transform().localToWorld());
            ownerInverse = &inverse;
        }
        if (!nearlyEqual(*ownerInverse * r->collider->transform().localToWorld(), r->lastRelative)) return true;
    }
    return false;
}

void BulletScene::applyPending(Slot& s) {
    if (!s.hasPending) return;
    btRigidBody& body = *s.body();
    // What was pending for a kinematic body is dropped, not saved for when it turns dynamic.
    if (s.isDynamic()) {
        body.applyCentralForce(s.pendingForce);
        body.applyTorque(s.pendingTorque);
        // Acceleration times dt is added to the velocity directly. The angular factor is zero
        // under freezeRotation and cancels it.
        body.setAngularVelocity(body.getAngularVelocity() +
                                s.pendingAngularAcceleration * dt_ * body.getAngularFactor());
        body.activate(true);
    }
    s.pendingForce = s.pendingTorque = s.pendingAngularAcceleration = btVector3(0, 0, 0);
    s.hasPending = false;
}

void BulletScene::writeBack() {
    for (Slot* s : bodies_) {
        if (!s->inBullet) continue;
        if (!s->isDynamic()) {
            // Bullet gave a kinematic body the speed it moved at since the last step, as the step
            // began; that is the speed it meets others with.
            if (s->isBody()) s->velocityBefore = s->body()->getLinearVelocity();
            continue;
        }
        const btRigidBody& body = *s->body();
        const bool active = body.isActive();
        // A body that just fell asleep still writes the pose it stopped in.
        if (!active && !s->wasActive) continue;
        s->wasActive = active;
        const btTransform& pose = body.getWorldTransform();
        Transform& t = s->owner->transform();
        t.setPositionAndRotation(toVec(pose.getOrigin() - pose.getBasis() * s->comOffset), toQuat(pose.getRotation()));
        s->synced = t.localToWorld();
    }
}

// A trigger moves with its body and reports that body's speed; a static collider has none.
btVector3 BulletScene::velocityOf(const Slot& s) const {
    if (s.isBody()) return s.velocityBefore;
    if (s.rigidbody && s.rigidbody->slot()) return s.rigidbody->slot()->velocityBefore;
    return btVector3(0, 0, 0);
}

void BulletScene::gatherContacts() {
    contacts_.beginStep();
    const int count = dispatcher_->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const Slot* s0 = slotOf(m->getBody0());
        const Slot* s1 = slotOf(m->getBody1());
        if (!s0 || !s1) continue;
        const bool trigger = !s0->solid() || !s1->solid();
        const Vec3 v0 = toVec(velocityOf(*s0));
        const Vec3 v1 = toVec(velocityOf(*s1));
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            // The contact's child index leads to the collider within a compound. A point that
            // matches no record is skipped.
            const ColliderRecord* r0 = s0->colliderAt(p.m_index0);
            const ColliderRecord* r1 = s1->colliderAt(p.m_index1);
            if (!r0 || !r1) continue;
            // The two surface points lie apart when the shapes overlap or are still separated, so
            // the middle is reported.
            const Vec3 point = (toVec(p.getPositionWorldOnA()) + toVec(p.getPositionWorldOnB())) * 0.5f;
            contacts_.touch(*r0->collider, *r1->collider, trigger, point, toVec(p.m_normalWorldOnB), p.getDistance(), v0, v1);
        }
    }
    contacts_.endStep();
}

}  // namespace engine::physics_detail
