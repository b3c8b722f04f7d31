#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/GameObject.h"
#include "level/ShippedLevel.h"
#include "platform/nav/NavMesh.h"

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

// The mesh lies under `p` itself, not merely somewhere near it.
bool walkableAt(const engine::NavMesh& mesh, const Vec3& p) {
    const auto found = mesh.nearestPoint(p, Vec3(0.3f, 0.5f, 0.3f));
    return found && glm::distance(Vec3(found->x, 0, found->z), Vec3(p.x, 0, p.z)) < 0.05f && std::abs(found->y - p.y) < 0.3f;
}

TEST(ShippedNavigation, EveryLevelLoadsWithAMeshOfTheCourtyard) {
    for (int level = 0; level < level_test::ShippedLevel::levelCount(); ++level) {
        level_test::ShippedLevel shipped(level);
        engine::NavMesh& mesh = engine::NavMesh::of(shipped.f.runtime());
        ASSERT_TRUE(mesh.ready()) << "level " << level << ": " << mesh.lastBuild().error;
        // The player's ground and the loading dock (a step up) are walkable; the tops of
        // the courtyard walls and the tables are not.
        const Vec3 player = shipped.f.runtime().find("Player")->transform().position();
        EXPECT_TRUE(walkableAt(mesh, player)) << "level " << level;
        EXPECT_TRUE(walkableAt(mesh, {0, 0.4f, 11.2f})) << "loading dock";
        EXPECT_FALSE(walkableAt(mesh, {-9, 3, 6})) << "left wall top";
        EXPECT_FALSE(walkableAt(mesh, {0, 0.8f, 6})) << "table top";

        // From the firing line to behind the back wall: around the courtyard's side wall.
        std::vector<Vec3> corners;
        const Vec3 behind(0, 0, 21);
        ASSERT_EQ(mesh.findPath(player, behind, corners), NavPathStatus::Complete) << "level " << level;
        EXPECT_GT(pathLength(player, corners), 2 * 17.5f) << "level " << level;
    }
}

}  // namespace
