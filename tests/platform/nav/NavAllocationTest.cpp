#include <gtest/gtest.h>

#include <recastnavigation/DetourAlloc.h>

#include <vector>

#include "NavFixture.h"
#include "support/AllocationCounter.h"

namespace {

void* detourAlloc(size_t size, dtAllocHint) { return allocation_test::countedMalloc(size); }

// A squad walking back and forth across the yard, new destinations included, allocates nothing
// once it is under way: neither the crowd nor the path queries.
TEST(NavAllocation, ASquadWalkingAndRetargetingAllocatesNothing) {
    dtAllocSetCustom(&detourAlloc, &allocation_test::countedFree);
    {
        navtest::Yard yard;
        ASSERT_TRUE(yard.surface->build());
        std::vector<engine::NavMeshAgent*> squad;
        for (int i = 0; i < 12; ++i) squad.push_back(&yard.agent("Soldier " + std::to_string(i), {-6 + i, 0, -6}));
        std::vector<engine::Vec3> corners;
        corners.reserve(64);
        auto walk = [&](int frames) {
            for (int f = 0; f < frames; ++f) {
                if (f % 18 == 0)  // a decision cycle: every soldier picks a new point
                    for (size_t i = 0; i < squad.size(); ++i) {
                        const float side = (f / 18 + static_cast<int>(i)) % 2 ? 1.0f : -1.0f;
                        squad[i]->setDestination({side * 12, 0, side * 4 - 6});
                        (void)squad[i]->remainingDistance();
                    }
                yard.mesh().findPath({0, 0, -5}, {0, 0, 5}, corners);
                yard.runtime.frame(1.0f / 60);
            }
        };
        walk(120);
        allocation_test::allocations = 0;
        allocation_test::counting = true;
        walk(240);
        allocation_test::counting = false;
        EXPECT_EQ(allocation_test::allocations, 0);
    }
    dtAllocSetCustom(nullptr, nullptr);
}

}  // namespace
