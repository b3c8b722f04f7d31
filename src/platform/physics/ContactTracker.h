#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "platform/physics/PhysicsTypes.h"

namespace engine {
class Behaviour;
class Collider;
class GameObject;
}

namespace engine::physics_detail {

// Which collider pairs touch, step after step, and the enter and exit callbacks that follows
// from it. Every buffer is kept between steps, so a steady scene allocates nothing.
class ContactTracker {
public:
    // Starts with room for a busy level's contacts, so its first breaks do not grow the buffers.
    ContactTracker();

    // One physics step's report: clear, then `touch` once per contact point, then `endStep`.
    void beginStep();
    void touch(Collider& a, Collider& b, bool trigger, const Vec3& point, const Vec3& normalTowardsA,
               float separation, const Vec3& velocityA, const Vec3& velocityB);
    void endStep();

    // `collider` left the world: its partners see the contact end; pending callbacks skip it.
    void colliderLeft(Collider& collider);

    // Runs the queued callbacks on the behaviours of both sides.
    void deliver();

    int touchingPairs() const { return static_cast<int>(pairs_.size()); }

private:
    struct Pair {
        std::uint64_t key = 0;
        Collider* a = nullptr;  // the lower physics id
        Collider* b = nullptr;
        bool trigger = false;
        bool seen = false;      // touched in this step
        Vec3 velocityA{0};      // for pairs that start touching
        Vec3 velocityB{0};
    };
    enum Side : std::uint8_t { SideA = 1, SideB = 2, BothSides = 3 };
    struct Event {
        bool enter = true;
        bool trigger = false;
        std::uint8_t sides = BothSides;
        // Callbacks may switch colliders off or destroy them while the queue runs.
        Ref<Collider> a;
        Ref<Collider> b;
        Vec3 velocityA{0};
        Vec3 velocityB{0};
        std::uint32_t firstPoint = 0;
        std::uint32_t pointCount = 0;
    };
    struct PendingPoint {
        std::uint64_t key;
        ContactPoint point;  // seen from a
    };

    static std::uint64_t keyOf(const Collider& a, const Collider& b);
    Pair* findPair(std::uint64_t key);
    void deliverSide(const Event& event, bool toA);
    template <class Fn>
    static void forEachReceiver(Collider& self, Fn&& fn);

    std::vector<Pair> pairs_;  // sorted by key
    std::vector<Pair> entered_;
    std::vector<PendingPoint> stepPoints_;
    std::vector<ContactPoint> points_;   // contact points of queued enters, seen from a
    std::vector<ContactPoint> flipped_;  // the same seen from b, built during delivery
    std::vector<Event> events_;
    std::size_t nextEvent_ = 0;  // first event the running delivery has not reached
};

}  // namespace engine::physics_detail
