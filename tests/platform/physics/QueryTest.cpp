/*
 * Asks the physics world for rays, lines, sphere casts and overlaps against one fixed row of boxes
 * and compares the names and distances that come back. The set-up rebuilds the row for each test,
 * and small helpers reduce results to object names so that a miss and a hit compare alike. Many
 * queries run before any step, so objects must be findable as soon as they are switched on. Tests
 * that move or reshape a collider advance a frame first, because such changes are picked up there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::kStep;
using physics_test::PhysicsTest;

namespace {

// An empty result and a hit whose object is gone both read as "nothing", so callers can compare
// without checking first.
std::string nameOf(const std::optional<RaycastHit>& hit) {
    return hit && hit->gameObject() ? hit->gameObject()->name() : "nothing";
}

}  // namespace

// Along +X from the origin: a wall on layer 0 at 3, a crate with a body on layer 9 at 6, a
// trigger at 9 and a wall on "Ignore Raycast" at 12.
class QueryTest : public PhysicsTest {
protected:
    // The boxes are 1 deep along X, so their near faces lie half a unit before their centres: 2.5,
    // 5.5, 8.5 and 11.5. The distances expected in the tests come from these.
    void SetUp() override {
        staticBox("wall", {3, 0, 0}, {1, 2, 2});
        GameObject& crate = inactive("crate", {6, 0, 0}, 9);
        crate.addComponent<BoxCollider>();
        // Kinematic, so gravity does not pull the crate out of the row in tests that advance time.
        crate.addComponent<Rigidbody>().isKinematic = true;
        crate.setActive(true);
        GameObject& zone = inactive("zone", {9, 0, 0});
        zone.addComponent<BoxCollider>().isTrigger = true;
        zone.setActive(true);
        staticBox("hidden", {12, 0, 0}, {1, 2, 2}, kIgnoreRaycastLayer);
    }

    // Keeps the order in which the hits were returned, since nearest first is part of what is
    // checked.
    std::vector<std::string> allNames(LayerMask mask, QueryTriggers triggers = QueryTriggers::UseGlobal) {
        std::vector<std::string> names;
        for (const RaycastHit& h : world.raycastAll({0, 0, 0}, {1, 0, 0}, 100, mask, triggers))
            names.push_back(h.gameObject()->name());
        return names;
    }
};

using Names = std::vector<std::string>;

TEST_F(QueryTest, RaycastFindsTheNearestColliderInTheMaskWithTheHitsDetails) {
    const auto hit = world.raycast({0, 0.5f, 0}, {1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(nameOf(hit), "wall");
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hit->point.x, 2.5f, 1e-3f);
    EXPECT_NEAR(hit->point.y, 0.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1, 1e-3f);
    // The wall has a collider but no body, so the hit carries none.
    EXPECT_EQ(hit->rigidbody.get(), nullptr);

    // The wall stands in front of the crate, but the mask leaves it out, so it does not block the
    // ray either.
    const auto crate = world.raycast({0, 0, 0}, {1, 0, 0}, 100, layerBit(9));
    ASSERT_TRUE(crate);
    EXPECT_EQ(nameOf(crate), "crate");
    EXPECT_EQ(crate->rigidbody.get(), crate->gameObject()->getComponent<Rigidbody>());

    struct Case {
        Vec3 origin, direction;
        float distance;
        LayerMask mask;
        const char* expected;
    };
    // A zero direction is a miss, not an error. Starting at 4 on layer 0, the ray skips the crate
    // on layer 9 and finds the trigger, as triggers count by default. From 10 just the hidden wall
    // lies ahead, which the default mask leaves out.
    for (const Case c : {Case{{0, 0, 0}, {1, 0, 0}, 2, kAllLayers, "nothing"},  // too short
                         Case{{0, 0, 0}, {-1, 0, 0}, 100, kAllLayers, "nothing"},
                         Case{{0, 0, 0}, {0, 0, 0}, 100, kAllLayers, "nothing"},
                         Case{{0, 0, 0}, {1, 0, 0}, 100, ~layerBit(0) & ~layerBit(9), "hidden"},
                         Case{{4, 0, 0}, {1, 0, 0}, 100, layerBit(0), "zone"},
                         Case{{10, 0, 0}, {1, 0, 0}, 100, kDefaultRaycastLayers, "nothing"},
                         Case{{10, 0, 0}, {1, 0, 0}, 100, kAllLayers, "hidden"}})
        EXPECT_EQ(nameOf(world.raycast(c.origin, c.direction, c.distance, c.mask)), c.expected)
            << c.origin.x << " towards " << c.direction.x << " mask " << c.mask;
}

TEST_F(QueryTest, RaycastAllListsEveryColliderOnceNearestFirst) {
    EXPECT_EQ(allNames(kDefaultRaycastLayers), (Names{"wall", "crate", "zone"}));
    EXPECT_EQ(allNames(kAllLayers), (Names{"wall", "crate", "zone", "hidden"}));
    EXPECT_EQ(allNames(kAllLayers, QueryTriggers::Ignore), (Names{"wall", "crate", "hidden"}));
    EXPECT_EQ(allNames(layerBit(9)), (Names{"crate"}));
    // Changes what UseGlobal means for the rest of this test; an explicit Collide or Ignore on a
    // call overrides it. That is why the later call with default arguments finds two hits, not
    // three.
    world.setQueriesHitTriggers(false);
    EXPECT_EQ(allNames(kDefaultRaycastLayers), (Names{"wall", "crate"}));
    EXPECT_EQ(allNames(kDefaultRaycastLayers, QueryTriggers::Collide), (Names{"wall", "crate", "zone"}));

    const auto hits = world.raycastAll({0, 0, 0}, {1, 0, 0});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_NEAR(hits[1].distance, 5.5f, 1e-3f);
    EXPECT_NEAR(hits[1].point.x, 5.5f, 1e-3f);
}

TEST_F(QueryTest, LinecastStopsAtItsEndPoint) {
    // The wall's near face is at 2.5, so a line ending at 2 stops short and one ending at 2.6 gets
    // in.
    EXPECT_EQ(nameOf(world.linecast({0, 0, 0}, {2, 0, 0})), "nothing");
    EXPECT_EQ(nameOf(world.linecast({0, 0, 0}, {2.6f, 0, 0})), "wall");
    // The crate lies on this line but on another layer, and the trigger begins at 8.5, just past
    // the end.
    EXPECT_EQ(nameOf(world.linecast({4, 0, 0}, {8, 0, 0}, layerBit(0))), "nothing");
}

TEST_F(QueryTest, SphereCastReachesWhatARayWouldMiss) {
    // The wall's edge is at y = 1; a ray at 1.3 passes over it, a sphere of 0.5 does not.
    EXPECT_EQ(nameOf(world.raycast({0, 1.3f, 0}, {1, 0, 0}, 100, layerBit(0), QueryTriggers::Ignore)), "nothing");
    // The sphere touches the wall's upper edge at (2.5, 1). Its centre is 0.3 above that edge, so
    // with a radius of 0.5 it meets it 0.4 before, at x = 2.1; the distance is how far the centre
    // travelled.
    const auto hit = world.sphereCast({0, 1.3f, 0}, 0.5f, {1, 0, 0}, 100, layerBit(0), QueryTriggers::Ignore);
    ASSERT_TRUE(hit);
    EXPECT_EQ(nameOf(hit), "wall");
    EXPECT_GT(hit->distance, 2.0f);
    EXPECT_LT(hit->distance, 3.0f);
    // After one unit the sphere's front is at 1.5, still short of the wall.
    EXPECT_EQ(nameOf(world.sphereCast({0, 1.3f, 0}, 0.5f, {1, 0, 0}, 1, kAllLayers)), "nothing");
}

TEST_F(QueryTest, OverlapSphereFindsTouchingCollidersInTheMask) {
    // Sorts the names, so the tests do not depend on the order of the overlap results.
    auto names = [&](const Vec3& centre, float radius, LayerMask mask, QueryTriggers triggers) {
        Names out;
        for (Collider* c : world.overlapSphere(centre, radius, mask, triggers)) out.push_back(c->gameObject().name());
        std::sort(out.begin(), out.end());
        return out;
    };
    // The point 4.5 is 1 away from both the wall's far face at 3.5 and the crate's near face at
    // 5.5, so a radius of 1.2 reaches both and 0.5 reaches neither.
    EXPECT_EQ(names({4.5f, 0, 0}, 1.2f, kAllLayers, QueryTriggers::UseGlobal), (Names{"crate", "wall"}));
    EXPECT_EQ(names({4.5f, 0, 0}, 0.5f, kAllLayers, QueryTriggers::UseGlobal), Names{});
    EXPECT_EQ(names({4.5f, 0, 0}, 1.2f, layerBit(9), QueryTriggers::UseGlobal), (Names{"crate"}));
    EXPECT_EQ(names({7.5f, 0, 0}, 1.2f, kAllLayers, QueryTriggers::UseGlobal), (Names{"crate", "zone"}));
    EXPECT_EQ(names({7.5f, 0, 0}, 1.2f, kAllLayers, QueryTriggers::Ignore), (Names{"crate"}));
    // This small sphere lies wholly within the wall and touches none of its faces.
    EXPECT_EQ(names({3, 0, 0}, 0.1f, kAllLayers, QueryTriggers::Ignore), (Names{"wall"})) << "inside counts";
}

TEST_F(QueryTest, CollidersLeaveTheQueriesTheMomentTheirObjectGoes) {
    GameObject& wall = *runtime.find("wall");
    wall.setActive(false);
    // No step runs between the change and the query: switching an object or a collider off or on
    // must show at once.
    EXPECT_EQ(nameOf(world.raycast({0, 0, 0}, {1, 0, 0})), "crate");
    wall.setActive(true);
    EXPECT_EQ(nameOf(world.raycast({0, 0, 0}, {1, 0, 0})), "wall");

    wall.getComponent<Collider>()->setEnabled(false);
    EXPECT_EQ(nameOf(world.raycast({0, 0, 0}, {1, 0, 0})), "crate");
    wall.getComponent<Collider>()->setEnabled(true);

    GameObject& crate = *runtime.find("crate");
    runtime.destroy(wall);
    EXPECT_EQ(nameOf(world.raycast({0, 0, 0}, {1, 0, 0})), "crate") << "destroyed is gone before the frame ends";
    run(kStep);
    const auto hit = world.raycast({0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(nameOf(hit), "crate");
    runtime.destroy(crate);
    run(kStep);
    // The hit was taken while the crate existed and outlives it; its collider reference turns
    // empty instead of dangling.
    EXPECT_FALSE(hit->collider) << "a kept hit forgets a destroyed collider";
}

TEST_F(QueryTest, MovedCollidersAreFoundWhereTheyAreNow) {
    GameObject& wall = *runtime.find("wall");
    // Lets the world step once with the wall in its old place, so the next query would expose a
    // stale position.
    run(kStep);
    wall.transform().setPosition({1, 0, 0});
    run(kStep);
    const auto hit = world.raycast({0, 0, 0}, {1, 0, 0});
    ASSERT_TRUE(hit);
    // Centre 1 less half the depth gives 0.5.
    EXPECT_NEAR(hit->distance, 0.5f, 1e-3f);

    // Between steps a query picks up what moved since the last frame it looked.
    wall.transform().setPosition({2, 0, 0});
    runtime.frame(0.001f);  // a frame too short for a physics step
    const auto later = world.raycast({0, 0, 0}, {1, 0, 0});
    ASSERT_TRUE(later);
    EXPECT_NEAR(later->distance, 1.5f, 1e-3f);
}

TEST_F(QueryTest, ColliderFieldsChangedInPlayTakeEffectAtTheNextStep) {
    GameObject& wall = *runtime.find("wall");
    auto& box = *wall.getComponent<BoxCollider>();
    box.size = {3, 2, 2};
    box.center = {0.5f, 0, 0};
    run(kStep);
    // The centre moves to 3 + 0.5 = 3.5 and half the new width is 1.5, so the near face is at 2.
    EXPECT_NEAR(world.raycast({0, 0, 0}, {1, 0, 0})->distance, 2, 1e-3f);

    box.isTrigger = true;
    run(kStep);
    // The same box is now passed over or hit depending on the trigger setting alone, so the change
    // of kind reached the world without rebuilding the object.
    EXPECT_EQ(nameOf(world.raycast({0, 0, 0}, {1, 0, 0}, 100, kDefaultRaycastLayers, QueryTriggers::Ignore)), "crate");
    EXPECT_EQ(nameOf(world.raycast({0, 0, 0}, {1, 0, 0}, 100, kDefaultRaycastLayers, QueryTriggers::Collide)), "wall");
}
