/*
 * Turns the touching points of each physics step into enter and exit callbacks. Between beginStep
 * and endStep, touch marks known pairs as seen and collects new ones; endStep compares this with
 * the sorted pair list and queues events. deliver later runs them on the behaviours of both sides.
 * Callbacks may switch colliders off, which can reach colliderLeft while the queue is running, so
 * events hold references and the loops go by index.
 */
#include "platform/physics/ContactTracker.h"

#include <algorithm>
#include <span>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace engine::physics_detail {

// The order of the arguments does not matter: ids 7 and 3 give 3 in the high half and 7 in the low
// half either way. The ids are widened to 64 bits first, since a 32-bit value cannot be shifted by
// 32.
std::uint64_t ContactTracker::keyOf(const Collider& a, const Collider& b) {
    const std::uint64_t lo = std::min(a.physicsId(), b.physicsId());
    const std::uint64_t hi = std::max(a.physicsId(), b.physicsId());
    return (lo << 32) | hi;
}

// Binary search, so pairs_ must be sorted by key at every call. The pointer is good only until
// pairs_ is next changed.
ContactTracker::Pair* ContactTracker::findPair(std::uint64_t key) {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key,
                               [](const Pair& p, std::uint64_t k) { return p.key < k; });
    return it != pairs_.end() && it->key == key ? &*it : nullptr;
}

// Leaves events_ and points_ alone: they belong to the delivery queue and may still hold
// undelivered events of an earlier step.
void ContactTracker::beginStep() {
    for (Pair& p : pairs_) p.seen = false;
    entered_.clear();
    stepPoints_.clear();
}

void ContactTracker::touch(Collider& a, Collider& b, bool trigger, const Vec3& point, const Vec3& normalTowardsA,
                           float separation, const Vec3& velocityA, const Vec3& velocityB) {
    // Puts the lower id first, so stored normals and velocities have one fixed meaning. Ids 9 and
    // 4 are swapped once: the normal is negated to point towards the new a, and the velocities
    // change places.
    if (a.physicsId() > b.physicsId()) {
        touch(b, a, trigger, point, -normalTowardsA, separation, velocityB, velocityA);
        return;
    }
    const std::uint64_t key = keyOf(a, b);
    // A continuing contact only has to be kept alive. Its points are dropped, because only enter
    // events carry points.
    if (Pair* known = findPair(key)) {
        known->seen = true;
        return;
    }
    // entered_ is not sorted until endStep, hence the linear search. Four points of one new pair
    // make one entry and four pending points; the velocities are those of the first point.
    auto fresh = std::find_if(entered_.begin(), entered_.end(), [key](const Pair& p) { return p.key == key; });
    if (fresh == entered_.end())
        entered_.push_back(Pair{key, &a, &b, trigger, true, velocityA, velocityB});
    stepPoints_.push_back(PendingPoint{key, ContactPoint{point, normalTowardsA, separation, &a, &b}});
}

void ContactTracker::endStep() {
    // Exits are queued before this step's enters, and before the unseen pairs that they are read
    // from are erased.
    for (const Pair& p : pairs_)
        if (!p.seen) events_.push_back(Event{false, p.trigger, BothSides, Ref<Collider>(p.a), Ref<Collider>(p.b), {}, {}, 0, 0});
    std::erase_if(pairs_, [](const Pair& p) { return !p.seen; });

    std::sort(entered_.begin(), entered_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
    // Sorting both lists by key lets a single forward walk hand each pair its points. Points of
    // the same pair have equal keys and may end up in any order.
    std::sort(stepPoints_.begin(), stepPoints_.end(),
              [](const PendingPoint& x, const PendingPoint& y) { return x.key < y.key; });
    auto point = stepPoints_.begin();
    for (const Pair& p : entered_) {
        // Points are referred to by index because points_ may reallocate as it grows. With 5
        // points already queued and 3 for this pair, the event covers indices 5 to 7.
        Event e{true, p.trigger, BothSides, Ref<Collider>(p.a), Ref<Collider>(p.b), p.velocityA, p.velocityB,
                static_cast<std::uint32_t>(points_.size()), 0};
        while (point != stepPoints_.end() && point->key < p.key) ++point;
        for (; point != stepPoints_.end() && point->key == p.key; ++point) {
            points_.push_back(point->point);
            ++e.pointCount;
        }
        events_.push_back(std::move(e));
        auto at = std::lower_bound(pairs_.begin(), pairs_.end(), p.key,
                                   [](const Pair& q, std::uint64_t k) { return q.key < k; });
        // Inserting at the lower bound keeps pairs_ sorted, which findPair depends on.
        pairs_.insert(at, p);
    }
}

void ContactTracker::colliderLeft(Collider& collider) {
    for (const Pair& p : pairs_) {
        if (p.a != &collider && p.b != &collider) continue;
        // A contact that began but was not told yet simply never happened.
        bool untold = false;
        // Starts at nextEvent_, so an event whose delivery has begun counts as told and gets an
        // exit. An enter still waiting has its sides cleared instead, and deliver passes over it.
        for (std::size_t i = nextEvent_; i < events_.size(); ++i) {
            Event& e = events_[i];
            if (e.enter && e.a.get() == p.a && e.b.get() == p.b) {
                e.sides = 0;
                untold = true;
            }
        }
        if (untold) continue;
        // Only the side that stays is told: the leaving one is inactive or going.
        const std::uint8_t side = p.a == &collider ? SideB : SideA;
        events_.push_back(Event{false, p.trigger, side, Ref<Collider>(p.a), Ref<Collider>(p.b), {}, {}, 0, 0});
    }
    // Erased after the loop that reads them, so that the next endStep does not queue a second exit
    // for these pairs.
    std::erase_if(pairs_, [&](const Pair& p) { return p.a == &collider || p.b == &collider; });
}

// Calls fn for the behaviours on the collider's own object, then for those on its body's object if
// that is a different one, so a body on the same object is not told twice. Size and active state
// are read again before each call, because a callback may add components or switch the object off.
template <class Fn>
void ContactTracker::forEachReceiver(Collider& self, Fn&& fn) {
    GameObject* own = &self.gameObject();
    Rigidbody* body = self.attachedRigidbody();
    GameObject* bodyObject = body && &body->gameObject() != own ? &body->gameObject() : nullptr;
    for (GameObject* object : {own, bodyObject}) {
        if (!object) continue;
        const auto& components = object->components();
        for (std::size_t i = 0; i < components.size(); ++i) {
            if (!object->activeInHierarchy() || object->isDestroying()) break;
            fn(*components[i]);
        }
    }
}

// Tells one side of an event. The receiver must be in the world for any event, the partner only
// for an enter: an exit is often sent just because the partner was switched off.
void ContactTracker::deliverSide(const Event& event, bool toA) {
    Collider* self = toA ? event.a.get() : event.b.get();
    Collider* other = toA ? event.b.get() : event.a.get();
    if (!self || !other || !self->inWorld()) return;
    if (event.enter && !other->inWorld()) return;
    if (event.trigger) {
        forEachReceiver(*self, [&](Behaviour& b) {
            if (event.enter) b.onTriggerEnter(*other);
            else b.onTriggerExit(*other);
        });
        return;
    }
    Collision collision;
    collision.collider = other;
    collision.gameObject = &other->gameObject();
    collision.rigidbody = other->attachedRigidbody();
    // The other side's velocity minus the receiver's own. If A moves at (3,0,0) and B rests, A
    // reads (-3,0,0) and B reads (3,0,0).
    collision.relativeVelocity = toA ? event.velocityB - event.velocityA : event.velocityA - event.velocityB;
    const std::span<const ContactPoint> seenFromA(points_.data() + event.firstPoint, event.pointCount);
    if (toA) {
        collision.contacts = seenFromA;
    } else {
        // Stored points are seen from A, so B needs the normal negated and the two colliders
        // swapped. The buffer is reused, which is why the contacts are valid only during the
        // callback.
        flipped_.clear();
        for (const ContactPoint& p : seenFromA)
            flipped_.push_back(ContactPoint{p.point, -p.normal, p.separation, p.otherCollider, p.thisCollider});
        collision.contacts = flipped_;
    }
    forEachReceiver(*self, [&](Behaviour& b) {
        if (event.enter) b.onCollisionEnter(collision);
        else b.onCollisionExit(collision);
    });
}

ContactTracker::ContactTracker() {
    pairs_.reserve(512);
    entered_.reserve(128);
    stepPoints_.reserve(2048);
    points_.reserve(512);
    flipped_.reserve(64);
    events_.reserve(256);
}

void ContactTracker::deliver() {
    // Callbacks may queue more events (a collider switched off ends its contacts); those run too.
    for (std::size_t i = 0; i < events_.size(); ++i) {
        // Set before the callbacks run, so that colliderLeft can tell begun events from waiting
        // ones.
        nextEvent_ = i + 1;
        // A copy, because a callback that queues another event may reallocate events_.
        const Event event = events_[i];
        if (event.sides & SideA) deliverSide(event, true);
        if (event.sides & SideB) deliverSide(event, false);
    }
    events_.clear();
    points_.clear();
    nextEvent_ = 0;
}

}  // namespace engine::physics_detail
