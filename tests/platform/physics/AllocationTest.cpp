#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include <LinearMath/btAlignedAllocator.h>

#include "platform/physics/PhysicsFixture.h"
#include "support/AllocationCounter.h"

using namespace engine;
using physics_test::kStep;
using physics_test::PhysicsTest;

using allocation_test::allocations;
using allocation_test::counting;

class AllocationTest : public PhysicsTest {
protected:
    void SetUp() override { btAlignedAllocSetCustom(allocation_test::countedMalloc, allocation_test::countedFree); }
    void TearDown() override { counting = false; }
};

TEST_F(AllocationTest, SteadySteppingAndQueryingAllocateNothing) {
    ground();
    for (int i = 0; i < 20; ++i) ball("resting", {static_cast<float>(i % 5) * 1.5f - 3, 0.5f, static_cast<float>(i / 5) * 1.5f});
    GameObject& sweeper = inactive("sweeper", {-6, 0.5f, 8});
    sweeper.addComponent<BoxCollider>().size = {1, 1, 1};
    sweeper.addComponent<Rigidbody>().isKinematic = true;
    sweeper.setActive(true);
    GameObject& zone = inactive("zone", {0, 0.5f, 8});
    zone.addComponent<BoxCollider>().isTrigger = true;
    zone.setActive(true);
    for (int i = 0; i < 3; ++i) ball("bouncer", {static_cast<float>(i) * 2 - 2, 0.5f, 8});

    std::vector<RaycastHit> hits;
    std::vector<Collider*> near;
    // The sweeper runs back and forth through the zone and the bouncers: contacts and trigger
    // notices begin and end every cycle.
    auto cycle = [&] {
        for (int i = 0; i < 100; ++i) {
            const float x = i < 50 ? -6 + 0.24f * static_cast<float>(i) : 6 - 0.24f * static_cast<float>(i - 50);
            sweeper.transform().setPosition({x, 0.5f, 8});
            runtime.frame(kStep);
            (void)world.raycast({-10, 0.5f, 8}, {1, 0, 0});
            world.raycastAll(hits, {-10, 0.5f, 8}, {1, 0, 0});
            world.overlapSphere(near, {0, 0.5f, 8}, 2);
        }
    };
    for (int i = 0; i < 3; ++i) cycle();
    allocations = 0;
    counting = true;
    cycle();
    counting = false;
    EXPECT_EQ(allocations, 0);

    // The count is real: a new body does allocate, on our side and Bullet's.
    counting = true;
    ball("late", {0, 5, 0});
    counting = false;
    EXPECT_GT(allocations, 2);
}
