#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Log.h"
#include "platform/nav/NavGeometry.h"
#include "NavFixture.h"

namespace {

using engine::NavPathStatus;
using engine::Vec3;

float pathLength(const Vec3& from, const std::vector<Vec3>& corners) {
    float length = 0;
    Vec3 at = from;
    for (const Vec3& c : corners) {
        length += glm::distance(at, c);
        at = c;
    }
    return length;
}

// Whether the segment a-b crosses the plane z = 0 between x = -10 and x = 10 (the wall).
bool crossesWall(const Vec3& a, const Vec3& b) {
    if ((a.z < 0) == (b.z < 0)) return false;
    const float t = a.z / (a.z - b.z);
    return std::abs(a.x + (b.x - a.x) * t) < 10;
}

// The mesh lies under `p` itself, not merely somewhere near it.
bool walkableAt(const engine::NavMesh& mesh, const Vec3& p) {
    const auto found = mesh.nearestPoint(p, Vec3(0.3f, 0.5f, 0.3f));
    return found && glm::distance(Vec3(found->x, 0, found->z), Vec3(p.x, 0, p.z)) < 0.05f && std::abs(found->y - p.y) < 0.3f;
}

TEST(NavMesh, APathLeadsAroundTheWallAndNeverOverIt) {
    navtest::Yard yard;
    ASSERT_TRUE(yard.surface->build());
    std::vector<Vec3> corners;
    const Vec3 from(0, 0, -5), to(0, 0, 5);
    ASSERT_EQ(yard.mesh().findPath(from, to, corners), NavPathStatus::Complete);
    ASSERT_GE(corners.size(), 3u);
    EXPECT_NEAR(glm::distance(corners.back(), to), 0, 0.2f);
    // Around one end of the wall (plus the agent's radius): at least 2 x sqrt(10² + 5²).
    EXPECT_GT(pathLength(from, corners), 22.3f);
    Vec3 at = from;
    for (const Vec3& c : corners) {
        EXPECT_FALSE(crossesWall(at, c)) << c.x << " " << c.z;
        at = c;
    }
}

TEST(NavMesh, TopsAndInsidesOfClosedVolumesAreNotWalkable) {
    navtest::Yard yard;
    ASSERT_TRUE(yard.surface->build());
    EXPECT_FALSE(walkableAt(yard.mesh(), {0, 3, 0})) << "wall top";
    EXPECT_FALSE(walkableAt(yard.mesh(), {15, 2, 18})) << "pen wall top";
    EXPECT_TRUE(walkableAt(yard.mesh(), {0, 0, -5})) << "open ground";
    EXPECT_TRUE(walkableAt(yard.mesh(), {15, 0, 15})) << "inside the pen: ground, though cut off";
    // Inside the pen the ground is walkable but cut off: a path there is partial and ends
    // outside the pen.
    std::vector<Vec3> corners;
    EXPECT_EQ(yard.mesh().findPath({0, 0, 10}, {15, 0, 15}, corners), NavPathStatus::Partial);
    ASSERT_FALSE(corners.empty());
    const Vec3 end = corners.back();
    EXPECT_FALSE(std::abs(end.x - 15) < 3 && std::abs(end.z - 15) < 3) << end.x << " " << end.z;
    // Nothing at all near a point far outside the ground.
    EXPECT_EQ(yard.mesh().findPath({0, 0, 10}, {100, 0, 100}, corners), NavPathStatus::Invalid);
}

TEST(NavMesh, MovingBodiesTriggersAndInactiveObjectsAreNotPartOfTheMesh) {
    navtest::Yard yard;
    yard.box("Crate", {5, 0.5f, -5}, {1, 1, 1}).addComponent<engine::Rigidbody>();
    yard.box("Trigger", {-5, 0.5f, -5}, {1, 1, 1}).getComponent<engine::BoxCollider>()->isTrigger = true;
    yard.box("Hidden", {0, 0.5f, -8}, {1, 1, 1}).setActive(false);
    const engine::NavGeometry geometry = engine::collectStaticGeometry(yard.runtime.scenes().activeScene(), "Ground");
    EXPECT_EQ(geometry.triangles.size(), 6u * 12 * 3);  // ground, wall, four pen walls
    EXPECT_EQ(geometry.solids.size(), 5u);              // all but the ground
}

TEST(NavMesh, AFailedBuildNamesTheSurfaceAndLeavesNoMesh) {
    engine::Runtime runtime;
    auto& surface = runtime.createObject("Navigation").addComponent<engine::NavMeshSurface>();
    engine::LogCapture log;
    EXPECT_FALSE(surface.build());
    EXPECT_FALSE(engine::NavMesh::of(runtime).ready());
    EXPECT_TRUE(log.contains("NavMeshSurface on 'Navigation': no static collider to walk on"));
}

}  // namespace
