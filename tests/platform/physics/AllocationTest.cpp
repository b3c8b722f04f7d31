#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsFixture.h"
#include "support/AllocationCounter.h"

using namespace engine;
using physics_test::kStep;
using physics_test::PhysicsTest;

using allocation_test::allocations;
using allocation_test::counting;

// Bullet's memory comes from the physics pool, which takes its chunks through operator new, so
// the counter sees every allocation that reaches the heap.
class AllocationTest : public PhysicsTest {
protected:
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

// A thrown bottle, as the thrower lets it go again and again: its convex hull and a compound
// with a second part join the world with its body, it flies, lands, and leaves. After the first
// throw the hull comes from the cache and everything else from the pools.
TEST_F(AllocationTest, BodiesWithHullsComingAndGoingAllocateNothingOnceWarm) {
    ground();
    auto bottleMesh = std::make_shared<CollisionMesh>();
    for (int ring = 0; ring < 6; ++ring)
        for (int i = 0; i < 12; ++i) {
            const float a = static_cast<float>(i) * 0.5236f;
            const float r = ring < 3 ? 0.04f : 0.015f;
            bottleMesh->vertices.push_back({r * std::cos(a), static_cast<float>(ring) * 0.05f, r * std::sin(a)});
        }
    std::vector<GameObject*> bottles;
    for (int i = 0; i < 3; ++i) {
        GameObject& bottle = inactive("bottle", {static_cast<float>(i), 2, 0});
        auto& hull = bottle.addComponent<MeshCollider>();
        hull.mesh = bottleMesh;
        hull.convex = true;
        hull.setEnabled(false);
        GameObject& cap = runtime.createObject("cap", &bottle.transform());
        cap.transform().setLocalPosition({0, 0.3f, 0});
        cap.addComponent<SphereCollider>().radius = 0.02f;
        bottle.addComponent<Rigidbody>();
        bottles.push_back(&bottle);
    }
    auto throwAll = [&] {
        for (GameObject* bottle : bottles) {
            bottle->transform().setPosition({bottle->transform().position().x, 2, 0});
            bottle->setActive(true);
            bottle->getComponent<MeshCollider>()->setEnabled(true);
            body(*bottle).addForce({0, 200, 50});
        }
        run(1.5f);
        for (GameObject* bottle : bottles) {
            bottle->getComponent<MeshCollider>()->setEnabled(false);
            bottle->setActive(false);
        }
        runtime.frame(kStep);
    };
    throwAll();
    allocations = 0;
    counting = true;
    throwAll();
    throwAll();
    counting = false;
    EXPECT_EQ(allocations, 0);
}
