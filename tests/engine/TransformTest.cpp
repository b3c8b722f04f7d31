/*
 * Checks the conventions of Transform: which way the axes point, how Euler angles convert, how
 * children follow parents, how paths are searched and where lookAt turns. Vectors are compared
 * within 1e-4 for each component, since rotations leave small rounding errors.
 */
#include <gtest/gtest.h>

#include "engine/Runtime.h"

using namespace engine;

namespace {

void expectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, AxesFollowYawAndPitchConventions) {
    Runtime runtime;
    Transform& t = runtime.createObject("t").transform();
    expectNear(t.forward(), Vec3(0, 0, 1));
    t.setEulerAngles(Vec3(0, 90, 0));
    expectNear(t.forward(), Vec3(1, 0, 0));
    // A yaw of 90 degrees turns forward from +z to +x, and right from +x to -z.
    expectNear(t.right(), Vec3(0, 0, -1));
    t.setEulerAngles(Vec3(90, 0, 0));
    expectNear(t.forward(), Vec3(0, -1, 0));  // positive pitch looks down
}

TEST(Transform, EulerAnglesRoundTrip) {
    for (Vec3 e : {Vec3(10, 20, 30), Vec3(80, 350, 5), Vec3(0, 180, 0), Vec3(300, 45, 0)}) {
        const Quat q = eulerDegrees(e);
        const Quat back = eulerDegrees(toEulerDegrees(q));
        // Compares rotations and not angles, since different angles can describe the same
        // rotation. q and -q do so too, hence the absolute value.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(Transform, ChildFollowsParentAndReparentingKeepsWorldPose) {
    Runtime runtime;
    Transform& parent = runtime.createObject("p").transform();
    Transform& child = runtime.createObject("c", &parent).transform();
    child.setLocalPosition(Vec3(0, 0, 2));
    parent.setPosition(Vec3(1, 0, 0));
    parent.setEulerAngles(Vec3(0, 90, 0));
    // The parent's yaw turns the child's offset (0, 0, 2) into (2, 0, 0), and the parent's
    // position adds 1.
    expectNear(child.position(), Vec3(3, 0, 0));

    child.setParent(nullptr);
    expectNear(child.position(), Vec3(3, 0, 0));
    expectNear(child.forward(), Vec3(1, 0, 0));
    child.setParent(&parent);
    expectNear(child.localPosition(), Vec3(0, 0, 2));
    expectNear(parent.inverseTransformPoint(Vec3(3, 0, 0)), Vec3(0, 0, 2));
}

TEST(Transform, FindsChildrenByPathAndRefusesCycles) {
    Runtime runtime;
    Transform& a = runtime.createObject("a").transform();
    Transform& b = runtime.createObject("b", &a).transform();
    Transform& c = runtime.createObject("c", &b).transform();
    EXPECT_EQ(a.find("b/c"), &c);
    // A bare name matches direct children only; c is a grandchild and needs the full path.
    EXPECT_EQ(a.find("c"), nullptr);
    // c lies below a, so this would close a loop; the call is refused and a stays a root.
    a.setParent(&c);
    EXPECT_EQ(a.parent(), nullptr);
}

TEST(Transform, LookAtPointsForwardAtTheTarget) {
    Runtime runtime;
    Transform& t = runtime.createObject("t").transform();
    t.setPosition(Vec3(1, 1, 1));
    t.lookAt(Vec3(1, 1, 5));
    expectNear(t.forward(), Vec3(0, 0, 1));
    t.lookAt(Vec3(4, 5, 1));
    // The target minus the position (1, 1, 1) is (3, 4, 0), scaled here to length 1.
    expectNear(t.forward(), glm::normalize(Vec3(3, 4, 0)));
}

}  // namespace
