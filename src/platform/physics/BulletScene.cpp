#include "platform/physics/BulletScene.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/BulletPool.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ShapeFactory.h"

namespace engine::physics_detail {

namespace {

// Order does not matter: (7, 3) and (3, 7) both give a key with 3 in the upper 32 bits and 7 in
// the lower. forgetCollider takes the two halves apart again.
std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
    const std::uint64_t lo = std::min(a, b), hi = std::max(a, b);
    return (lo << 32) | hi;
}

// A root object has depth 0 and its child 1. newSlot stores the result, and addBody sorts bodies
// by it.
int depthOf(const GameObject& object) {
    int depth = 0;
    for (const Transform* t = object.transform().parent(); t; t = t->parent()) ++depth;
    return depth;
}

// Bullet's damping scales velocity by (1 - d)^dt; a drag of k slows it by 1 / (1 + k dt) a step.
float dampingFor(float drag, float dt) {
    if (drag <= 0) return 0;
    // With drag 1 and dt 0.02 a step keeps 1 / 1.02 = 0.980 of the speed. Over a second that is
    // 0.980^50 = 0.37, so the damping is 0.63, and Bullet's 0.37^0.02 gives 0.980 a step again.
    const double perStep = 1.0 / (1.0 + static_cast<double>(drag) * dt);
    return static_cast<float>(std::clamp(1.0 - std::pow(perStep, 1.0 / dt), 0.0, 1.0));
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    // The broadphase proxy's client object is the collision object itself. One that leads to no
    // slot gets no pairs.
    const Slot* a = slotOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
    const Slot* b = slotOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    return a && b && scene->mayCollide(*a, *b);
}

namespace {

// The solver's working arrays start with room for a busy moment of a level (a few hundred
// fragments resting on each other), so they are not grown in play.
class ReservedSolver : public btSequentialImpulseConstraintSolver {
public:
    ReservedSolver() {
        m_tmpSolverBodyPool.reserve(512);
        m_tmpSolverContactConstraintPool.reserve(2048);
        m_tmpSolverContactFrictionConstraintPool.reserve(4096);
        m_orderTmpConstraintPool.reserve(2048);
        m_orderFrictionConstraintPool.reserve(4096);
        // Joints of falling soldiers: room for some seventy ragdolls at once.
        m_tmpSolverNonContactConstraintPool.reserve(4096);
        m_tmpConstraintSizesPool.reserve(1024);
        m_orderNonContactConstraintPool.reserve(4096);
    }
};

}  // namespace

// The world keeps raw pointers to the other four parts, so it is built last and, by member order,
// destroyed before them.
BulletScene::BulletScene()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<ReservedSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())) {
    world_->setGravity(btVector3(0, -9.81f, 0));
    // Static colliders keep their bounds until they move; only moving objects are refreshed.
    world_->setForceUpdateAllAabbs(false);
    // The callback reads the scene pointer, so it is set before Bullet can ask about a pair.
    filter_.scene = this;
    world_->getPairCache()->setOverlapFilterCallback(&filter_);
    layerRows_.fill(kAllLayers);
    reserveSpares();
}

namespace {
// Room a level's play needs beyond its load: fragments, thrown bottles, contacts.
constexpr std::size_t kSpareCount = 128;
constexpr std::size_t kCollidersPerSlot = 4;
constexpr std::size_t kBulletRoom = 2u << 20;
}  // namespace

void BulletScene::reserveSpares() {
    BulletPool::reserve(kBulletRoom);
    records_.reserve(records_.size() + kSpareCount);
    slots_.reserve(slots_.size() + kSpareCount);
    bodies_.reserve(bodies_.size() + kSpareCount);
    scratchRecords_.reserve(kCollidersPerSlot * 4);
    touching_.reserve(kSpareCount);
    scratchColliders_.reserve(kSpareCount);
    // Tops the spares up to kSpareCount instead of adding that many. The collider list gets its
    // room here, and destroySlot takes care to keep it when a slot comes back.
    while (spareSlots_.size() < kSpareCount) {
        auto slot = std::make_unique<Slot>();
        slot->colliders.reserve(kCollidersPerSlot);
        spareSlots_.push_back(std::move(slot));
    }
    while (spareRecords_.size() < kSpareCount) spareRecords_.push_back(std::make_unique<ColliderRecord>());
}

BulletScene::~BulletScene() {
    // Constraints go before the bodies they hold; the joint components may be gone already.
    for (auto& joint : joints_)
        if (joint->constraint) world_->removeConstraint(joint->constraint.get());
    joints_.clear();
    for (auto& slot : slots_) removeFromBullet(*slot);
    for (auto& record : records_) record->collider->setRecord(nullptr);
    for (auto& slot : slots_)
        if (slot->isBody()) slot->rigidbody->setSlot(nullptr);
}

Vec3 BulletScene::gravity() const { return toVec(world_->getGravity()); }

void BulletScene::setGravity(const Vec3& gravity) {
    world_->setGravity(toBt(gravity));
    // Bullet passes a new world gravity on to active bodies only, so sleeping ones are given it
    // here. Waking them lets a resting body react to the change.
    for (Slot* s : bodies_) {
        if (s->applied.useGravity) s->body()->setGravity(toBt(gravity));
        s->body()->activate();
    }
}

// Layer numbers wrap at 32, so 33 reads the row of layer 1.
bool BulletScene::layersCollide(int a, int b) const { return (layerRows_[static_cast<std::size_t>(a & 31)] & layerBit(b)) != 0; }

void BulletScene::setLayerCollision(int a, int b, bool collide) {
    a &= 31;
    b &= 31;
    if (layersCollide(a, b) == collide) return;
    if (collide) {
        // Both rows are written to keep the matrix symmetric, since mayCollide looks up just one
        // of them and gets its slots in either order.
        layerRows_[static_cast<std::size_t>(a)] |= layerBit(b);
        layerRows_[static_cast<std::size_t>(b)] |= layerBit(a);
    } else {
        layerRows_[static_cast<std::size_t>(a)] &= ~layerBit(b);
        layerRows_[static_cast<std::size_t>(b)] &= ~layerBit(a);
    }
    // Pairs Bullet already holds were filtered under the old matrix: re-enter those slots.
    for (auto& s : slots_)
        if (s->inBullet && (s->layer == a || s->layer == b)) {
            // Leaving the world drops the pairs held for the slot, and entering it again has the
            // broadphase put them to PairFilter anew. Whatever touched the slot is woken on the
            // way.
            removeFromBullet(*s);
            addToBullet(*s);
        }
}

bool BulletScene::isIgnored(const Collider& a, const Collider& b) const {
    // The search relies on setIgnoreCollision keeping the list sorted.
    return std::binary_search(ignoredPairs_.begin(), ignoredPairs_.end(), pairKey(a.physicsId(), b.physicsId()));
}

void BulletScene::setIgnoreCollision(Collider& a, Collider& b, bool ignore) {
    // Id 0 means none given yet. Handing ids out here too lets a pair be ignored before either
    // collider has been added.
    if (a.physicsId() == 0) a.setPhysicsId(nextColliderId_++);
    if (b.physicsId() == 0) b.setPhysicsId(nextColliderId_++);
    const std::uint64_t key = pairKey(a.physicsId(), b.physicsId());
    // The lower bound serves as lookup and as insertion point, so the list stays sorted and free
    // of duplicates.
    auto at = std::lower_bound(ignoredPairs_.begin(), ignoredPairs_.end(), key);
    const bool present = at != ignoredPairs_.end() && *at == key;
    if (present == ignore) return;
    if (ignore) ignoredPairs_.insert(at, key);
    else ignoredPairs_.erase(at);
    // A collider that is not in the world needs nothing now, because the filter consults the list
    // when its slot enters.
    for (Collider* c : {&a, &b})
        if (ColliderRecord* r = c->record(); r && r->slot && r->slot->inBullet) {
            removeFromBullet(*r->slot);
            addToBullet(*r->slot);
        }
}

// Runs from cheap tests to dear ones, and its answer must not depend on the order of the slots.
// Bullet keeps the pairs it has accepted, so a change to anything read here takes effect on them
// when a slot is entered again.
bool BulletScene::mayCollide(const Slot& a, const Slot& b) const {
    if (&a == &b || a.hollow || b.hollow) return false;
    if (a.rigidbody && a.rigidbody == b.rigidbody) return false;  // parts of one body
    // With a trigger involved, one side having a rigidbody is enough, even a kinematic one. Two
    // solid slots need a dynamic side, so a kinematic platform and a static wall make no pair.
    if (!a.solid() || !b.solid()) {
        if (!a.hasRigidbody() && !b.hasRigidbody()) return false;
    } else if (!a.isDynamic() && !b.isDynamic()) {
        return false;
    }
    if (!layersCollide(a.layer, b.layer)) return false;
    // Bullet pairs whole objects, so one ignored pair of colliders settles the matter for both
    // slots. The empty check spares the nested loop in the usual case.
    if (!ignoredPairs_.empty())
        for (const ColliderRecord* ra : a.colliders)
            for (const ColliderRecord* rb : b.colliders)
                if (isIgnored(*ra->collider, *rb->collider)) return false;
    return true;
}

// Starts at the object itself and climbs to the root. A Rigidbody without a slot is passed over,
// which is why addBody sets the slot before its search and removeBody clears it before its own.
Rigidbody* BulletScene::nearestBody(GameObject& object) {
    for (Transform* t = &object.transform(); t; t = t->parent())
        for (const auto& component : t->gameObject().components())
            if (auto* body = dynamic_cast<Rigidbody*>(component.get()); body && body->slot()) return body;
    return nullptr;
}

BodySettings BulletScene::settingsOf(const Rigidbody& body) {
    return {body.mass, body.drag, body.angularDrag, body.useGravity, body.isKinematic, body.freezeRotation};
}

Slot& BulletScene::newSlot(SlotKind kind, GameObject& owner) {
    std::unique_ptr<Slot> slot;
    if (spareSlots_.empty()) {
        slot = std::make_unique<Slot>();
    } else {
        slot = std::move(spareSlots_.back());
        spareSlots_.pop_back();
    }
    slot->kind = kind;
    slot->owner = &owner;
    // The index is the slot's place in slots_ and lets destroySlot find it without a search. It
    // must be corrected whenever the slot moves.
    slot->index = slots_.size();
    slot->depth = depthOf(owner);
    slots_.push_back(std::move(slot));
    return *slots_.back();
}

// Takes the slot out of the world and cuts its records loose without deleting them, so the caller
// may place them elsewhere. The reference must not be used as a live slot afterwards, since the
// object behind it is reset and joins the spares.
void BulletScene::destroySlot(Slot& slot) {
    removeFromBullet(slot);
    for (ColliderRecord* r : slot.colliders) {
        r->slot = nullptr;
        r->child = ColliderRecord::kUnused;
    }
    // Must come before the reset below, which wipes the kind that isBody looks at.
    if (slot.isBody()) std::erase(bodies_, &slot);
    const std::size_t index = slot.index;
    // The last slot fills the gap: destroying index 1 of five moves the slot at 4 to place 1 and
    // renumbers it. The order of slots_ therefore means nothing, unlike that of bodies_.
    if (index + 1 != slots_.size()) {
        std::swap(slots_[index], slots_.back());
        slots_[index]->index = index;
    }
    // Back to the spares as new, keeping only the collider list's capacity.
    std::unique_ptr<Slot> spare = std::move(slots_.back());
    slots_.pop_back();
    // The list is taken out first, because assigning a fresh Slot would throw its capacity away.
    std::vector<ColliderRecord*> colliders = std::move(spare->colliders);
    colliders.clear();
    *spare = Slot{};
    spare->colliders = std::move(colliders);
    spareSlots_.push_back(std::move(spare));
}

// The new record is at the back of records_ on both paths, and addCollider derives its index from
// that.
ColliderRecord& BulletScene::newRecord() {
    if (spareRecords_.empty()) return *records_.emplace_back(std::make_unique<ColliderRecord>());
    records_.push_back(std::move(spareRecords_.back()));
    spareRecords_.pop_back();
    return *records_.back();
}

void BulletScene::addCollider(Collider& collider) {
    if (collider.record()) return;
    if (collider.physicsId() == 0) collider.setPhysicsId(nextColliderId_++);
    ColliderRecord& record = newRecord();
    record.collider = &collider;
    record.index = records_.size() - 1;
    collider.setRecord(&record);
    place(record);
}

void BulletScene::removeCollider(Collider& collider) {
    ColliderRecord* record = collider.record();
    if (!record) return;
    contacts_.colliderLeft(collider);
    // Has to come before the reset below, which frees the record's shape: the slot must have
    // stopped using that shape and listing the record by then.
    unplace(*record);
    collider.setRecord(nullptr);
    const std::size_t index = record->index;
    if (index + 1 != records_.size()) {
        std::swap(records_[index], records_.back());
        records_[index]->index = index;
    }
    std::unique_ptr<ColliderRecord> spare = std::move(records_.back());
    records_.pop_back();
    *spare = ColliderRecord{};
    spareRecords_.push_back(std::move(spare));
}

// removeCollider leaves ignored pairs alone, so they still hold when the collider is added again.
// This call is what ends them, whichever half of the key the id is in.
void BulletScene::forgetCollider(Collider& collider) {
    if (collider.physicsId() == 0) return;
    const std::uint32_t id = collider.physicsId();
    std::erase_if(ignoredPairs_, [id](std::uint64_t key) {
        return static_cast<std::uint32_t>(key >> 32) == id || static_cast<std::uint32_t>(key) == id;
    });
}

// Expects a record that is in no slot. A trigger gets its own slot even under a body, a solid
// collider joins the nearest body, and one without a body becomes static.
void BulletScene::place(ColliderRecord& record) {
    Collider& collider = *record.collider;
    Rigidbody* body = nearestBody(collider.gameObject());
    Slot* slot = nullptr;
    if (collider.isTrigger) {
        slot = &newSlot(SlotKind::Trigger, collider.gameObject());
        // The trigger does not become part of the body's shape. The link gives it the body's
        // velocity in contacts and keeps it from pairing with that same body.
        slot->rigidbody = body;
    } else if (body) {
        slot = body->slot();
    } else {
        slot = &newSlot(SlotKind::Static, collider.gameObject());
    }
    record.slot = slot;
    slot->colliders.push_back(&record);
    rebuild(*slot);
}

void BulletScene::unplace(ColliderRecord& record) {
    Slot* slot = record.slot;
    if (!slot) return;
    // Trigger and static slots hold just this one record, so the slot goes with it. A body slot
    // stays, even when its last collider leaves and it turns hollow.
    if (!slot->isBody()) {
        destroySlot(*slot);
        return;
    }
    std::erase(slot->colliders, &record);
    record.slot = nullptr;
    record.child = ColliderRecord::kUnused;
    rebuild(*slot);
}

void BulletScene::addBody(Rigidbody& body) {
    if (body.slot()) return;
    Slot& slot = newSlot(SlotKind::Body, body.gameObject());
    slot.rigidbody = &body;
    // rebuild reads these settings to choose shapes and mass, so they are filled in before it
    // runs.
    slot.applied = settingsOf(body);
    // Mass 1 and the missing shape are stopgaps. rebuild sets both before the body enters the
    // world.
    auto rigid = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, nullptr));
    rigid->setUserPointer(&slot);
    slot.object = std::move(rigid);
    body.setSlot(&slot);
    // Inserting after bodies of equal depth keeps parents ahead of children. writeBack needs this:
    // moving a parent carries its children along, so a child body must write its own pose later.
    bodies_.insert(std::upper_bound(bodies_.begin(), bodies_.end(), &slot,
                                    [](const Slot* a, const Slot* b) { return a->depth < b->depth; }),
                   &slot);

    // Colliders at or below the body that have no nearer body now move with it.
    scratchColliders_.clear();
    body.gameObject().getComponentsInChildren(scratchColliders_);
    for (Collider* c : scratchColliders_) {
        ColliderRecord* record = c->record();
        if (!record || !record->slot || nearestBody(c->gameObject()) != &body) continue;
        if (record->slot->kind == SlotKind::Trigger) {
            record->slot->rigidbody = &body;
            continue;
        }
        // Either destroys the collider's static slot or rebuilds the body further up without it.
        // The new body is rebuilt once after the loop, not for each collider.
        unplace(*record);
        record->slot = &slot;
        slot.colliders.push_back(record);
    }
    rebuild(slot);
}

void BulletScene::removeBody(Rigidbody& body) {
    Slot* slot = body.slot();
    if (!slot) return;
    // Cleared first so that nearestBody no longer finds this body for the triggers and colliders
    // given a new home below.
    body.setSlot(nullptr);
    // A copy, because destroySlot empties the slot's own list.
    scratchRecords_ = slot->colliders;
    destroySlot(*slot);
    for (auto& s : slots_)
        if (s->kind == SlotKind::Trigger && s->rigidbody == &body) s->rigidbody = nearestBody(*s->owner);
    // Colliders still switched on find their next home: a body further up, or the static world.
    for (ColliderRecord* record : scratchRecords_) place(*record);
    scratchRecords_.clear();
}

void BulletScene::prepareHull(const std::shared_ptr<const CollisionMesh>& mesh, const Vec3& scale) {
    if (!mesh) return;
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::ConvexMesh;
    shape.mesh = mesh;
    // The shape itself is dropped; the hull stays in the cache for the body that needs it.
    (void)makeShape(shape, scale, true, &hulls_);
}

// Notes the values the shape is made from along with the shape. syncFromScene compares the
// collider with these notes to see whether a rebuild is due, so a new field that affects the build
// needs a note and a comparison.
void BulletScene::buildShape(ColliderRecord& record, bool forMovingBody) {
    Collider& collider = *record.collider;
    record.built = collider.shape();
    record.builtScale = collider.transform().lossyScale();
    record.builtCenter = collider.center;
    record.builtTrigger = collider.isTrigger;
    record.builtFriction = collider.friction;
    record.builtBounciness = collider.bounciness;
    record.builtForMovingBody = forMovingBody;
    BuiltShape built = makeShape(record.built, record.builtScale, forMovingBody, &hulls_);
    // Rebuilds can be frequent, so a record reports its problem once.
    if (!built.problem.empty() && !record.warned) {
        Log::warning("Collider " + collider.typeName() + " on '" + collider.gameObject().name() + "': " + built.problem);
        record.warned = true;
    }
    record.shape = std::move(built.shape);
    record.triangles = std::move(built.triangles);
    if (record.shape) record.shape->setUserPointer(&record);
}

btTransform BulletScene::slotTransform(const Slot& slot) const {
    const Transform& t = slot.owner->transform();
    if (slot.isBody()) {
        btTransform pose = toBt(t.position(), t.rotation());
        // Bullet places a body by its centre of mass, so the offset is turned with the body and
        // added. At (10, 0, 0), turned 90 degrees about Y, an offset of (1, 0, 0) gives (10, 0,
        // -1). writeBack does the reverse.
        pose.setOrigin(pose * slot.comOffset);
        return pose;
    }
    // The shape hangs directly on the object, so the object itself has to sit at the collider's
    // centre.
    const ColliderRecord* record = slot.colliders.front();
    return toBt(t.transformPoint(record->collider->center), t.rotation());
}

void BulletScene::rebuild(Slot& slot) {
    removeFromBullet(slot);
    slot.dirty = false;
    if (!slot.isBody()) {
        ColliderRecord& record = *slot.colliders.front();
        buildShape(record, false);
        if (!record.shape) {
            record.child = ColliderRecord::kUnused;
            return;
        }
        record.child = ColliderRecord::kDirect;
        if (!slot.object) {
            slot.object = std::make_unique<btCollisionObject>();
            slot.object->setUserPointer(&slot);
        }
        btCollisionObject& object = *slot.object;
        object.setCollisionShape(record.shape.get());
        object.setFriction(record.collider->friction);
        object.setRestitution(record.collider->bounciness);
        if (slot.kind == SlotKind::Trigger) {
            // Triggers are checked every step, wherever they are, so they never sleep.
            object.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT);
            object.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            // Asleep, so Bullet skips its pairs with bodies that are asleep too.
            object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            object.forceActivationState(ISLAND_SLEEPING);
        }
    } else {
        composeBody(slot);
        configureBody(slot);
    }
    const btTransform pose = slotTransform(slot);
    slot.object->setWorldTransform(pose);
    slot.object->setInterpolationWorldTransform(pose);
    slot.synced = slot.owner->transform().localToWorld();
    slot.syncedScale = slot.owner->transform().lossyScale();
    refreshLayers(slot);
    addToBullet(slot);
}

void BulletScene::composeBody(Slot& slot) {
    // The compound points at the shapes that buildShape replaces below, so it goes first.
    slot.compound.reset();
    const bool moving = !slot.applied.isKinematic;
    const Transform& owner = slot.owner->transform();
    const Vec3 origin = owner.position();
    const Quat inverse = glm::inverse(owner.rotation());
    const Mat4 ownerInverse = glm::inverse(owner.localToWorld());
    int usable = 0;
    for (ColliderRecord* r : slot.colliders) {
        buildShape(*r, moving);
        r->child = ColliderRecord::kUnused;
        if (!r->shape) continue;
        const Transform& t = r->collider->transform();
        // Position and rotation relative to the body, without its scale: Bullet poses carry none,
        // and the scale is already in the shape.
        r->local = toBt(inverse * (t.transformPoint(r->collider->center) - origin), inverse * t.rotation());
        // The full relative matrix, scale included, is what childCollidersMoved compares against
        // later.
        r->lastRelative = ownerInverse * t.localToWorld();
        ++usable;
    }
    btCollisionShape* shape = nullptr;
    slot.hollow = usable == 0;
    slot.comOffset = btVector3(0, 0, 0);
    ColliderRecord* only = nullptr;
    if (usable == 1)
        for (ColliderRecord* r : slot.colliders)
            if (r->shape) only = r;
    // A body without a usable shape still needs one for its inertia and bounds. The small sphere
    // serves for that, and hollow makes mayCollide refuse its pairs.
    if (slot.hollow) {
        if (!slot.placeholder) slot.placeholder = std::make_unique<btSphereShape>(0.05f);
        shape = slot.placeholder.get();
    } else if (only && only->local.getRotation().getAngleShortestPath() < 1e-4f) {
        only->child = ColliderRecord::kDirect;
        slot.comOffset = only->local.getOrigin();
        shape = only->shape.get();
    } else {
        // The centre of mass sits at the volume-weighted middle of the parts.
        btVector3 weighted(0, 0, 0);
        btScalar total = 0;
        for (ColliderRecord* r : slot.colliders) {
            if (!r->shape) continue;
            btVector3 min, max;
            r->shape->getAabb(btTransform::getIdentity(), min, max);
            const btVector3 e = max - min;
            // Volume is that of the bounding box. The floor keeps flat parts from weighing
            // nothing, which would divide by zero below. Volumes 1 at x = 0 and 3 at x = 4 put the
            // centre at 12 / 4 = 3, and the children at -3 and 1.
            const btScalar volume = std::max(e.x() * e.y() * e.z(), btScalar(1e-6));
            weighted += r->local.getOrigin() * volume;
            total += volume;
        }
        slot.comOffset = weighted / total;
        slot.compound = std::make_unique<btCompoundShape>(true, usable);
        int child = 0;
        for (ColliderRecord* r : slot.colliders) {
            if (!r->shape) continue;
            btTransform local = r->local;
            local.setOrigin(local.getOrigin() - slot.comOffset);
            slot.compound->addChildShape(local, r->shape.get());
            // Counts just the parts with a shape, to match the compound's own numbering. Contacts
            // name a child by that index.
            r->child = child++;
        }
        shape = slot.compound.get();
    }
    slot.body()->setCollisionShape(shape);
}

void BulletScene::configureBody(Slot& slot) {
    btRigidBody& body = *slot.body();
    const BodySettings& s = slot.applied;
    // Saved before setMassProps, which marks a body of mass 0 as static. Writing the flags back
    // afterwards leaves a kinematic body marked kinematic alone.
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (s.isKinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // The floor keeps a mass of 0 from turning a dynamic body into a static one.
        const btScalar mass = std::max(s.mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
        body.setCollisionFlags(flags);
        // Bullet's ordinary activation calls do not leave DISABLE_DEACTIVATION, so a body that was
        // kinematic has to be forced out of it to be able to sleep again.
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    body.updateInertiaTensor();
    // The result depends on the step length, which is why step configures the bodies again when dt
    // changes.
    body.setDamping(dampingFor(s.drag, dt_), dampingFor(s.angularDrag, dt_));
    // Bullet hands world gravity to a dynamic body as it enters the world. The flag prevents that,
    // so a body without gravity keeps its zero through a re-entry.
    body.setFlags(s.useGravity ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(s.useGravity ? world_->getGravity() : btVector3(0, 0, 0));
    body.setAngularFactor(s.freezeRotation ? 0.0f : 1.0f);
    body.setSleepingThresholds(0.1f, 0.1f);
    // A Bullet object has one friction and one restitution, so the first collider with a shape
    // speaks for the whole body.
    for (ColliderRecord* r : slot.colliders)
        if (r->shape) {
            body.setFriction(r->collider->friction);
            body.setRestitution(r->collider->bounciness);
            break;
        }
    // Small fast bodies (a thrown bottle) would pass through thin walls between two steps.
    btVector3 min, max;
    body.getCollisionShape()->getAabb(btTransform::getIdentity(), min, max);
    const btVector3 half = (max - min) * 0.5f;
    // For bounds of 0.1 by 0.3 by 0.1 this is 0.05: the swept test starts once a step moves the
    // body further than that, or above 2.5 units a second at 0.02 s, with a sphere of radius
    // 0.045.
    const btScalar smallest = std::min({half.x(), half.y(), half.z()});
    body.setCcdMotionThreshold(smallest);
    body.setCcdSweptSphereRadius(smallest * 0.9f);
}

void BulletScene::refreshLayers(Slot& slot) {
    // Pair filtering uses the owner's layer, while queryLayers gathers those of the colliders. A
    // body on layer 2 whose one shape is on a child on layer 5 collides as 2 and has the query bit
    // of 5.
    slot.layer = slot.owner->layer();
    if (!slot.isBody()) {
        slot.queryLayers = layerBit(slot.layer);
        return;
    }
    LayerMask layers = 0;
    for (const ColliderRecord* r : slot.colliders)
        if (r->shape) layers |= layerBit(r->collider->gameObject().layer());
    slot.queryLayers = layers;
}

void BulletScene::addToBullet(Slot& slot) {
    if (slot.inBullet || !slot.object) return;
    if (!slot.isBody() && !slot.colliders.front()->shape) return;
    // Pairs are chosen by PairFilter; Bullet's own group and mask let everything through.
    if (slot.isBody()) {
        world_->addRigidBody(slot.body(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        ++bodyEpoch_;
    }
    else world_->addCollisionObject(slot.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    slot.inBullet = true;
}

void BulletScene::removeFromBullet(Slot& slot) {
    if (!slot.inBullet) return;
    wakeTouching(*slot.object);
    if (slot.isBody()) {
        releaseJoints(slot);
        world_->removeRigidBody(slot.body());
        ++bodyEpoch_;
    }
    else world_->removeCollisionObject(slot.object.get());
    slot.inBullet = false;
}

void BulletScene::wakeTouching(const btCollisionObject& object) {
    // Bodies resting on something that goes away must not hang in the air asleep. The other
    // side of a contact is matched against our own live bodies by address only: during a
    // shutdown Bullet may still list a contact whose other body is already gone.
    touching_.clear();
    const int count = dispatcher_->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        // A manifold without points means that bounds overlap but nothing touches.
        if (m->getNumContacts() == 0) continue;
        if (m->getBody0() == &object) touching_.push_back(m->getBody1());
        else if (m->getBody1() == &object) touching_.push_back(m->getBody0());
    }
    if (touching_.empty()) return;
    for (Slot* body : bodies_)
        if (body->inBullet && std::find(touching_.begin(), touching_.end(), body->object.get()) != touching_.end())
            body->object->activate(true);
}

int BulletScene::staticCount() const {
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(),
                                          [](const auto& s) { return s->kind == SlotKind::Static; }));
}

int BulletScene::triggerCount() const {
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(),
                                          [](const auto& s) { return s->kind == SlotKind::Trigger; }));
}

}  // namespace engine::physics_detail
