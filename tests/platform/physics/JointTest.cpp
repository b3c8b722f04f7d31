#include <gtest/gtest.h>

#include "platform/physics/CharacterJoint.h"
#include "platform/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

// A pendulum: a fixed-in-place anchor box and a bob hanging 1 m below it on a joint.
class JointTest : public PhysicsTest {
protected:
    GameObject& anchor = make("anchor", {0, 5, 0}, true);
    GameObject& bob = make("bob", {0, 4, 0}, false);
    CharacterJoint* joint = nullptr;

    void SetUp() override {
        bob.setActive(false);
        joint = &bob.addComponent<CharacterJoint>();
        joint->connectedBody.reset(&body(anchor));
        joint->anchor = {0, 1, 0};  // at the anchor's centre
        joint->swingLimit = 90;
        bob.setActive(true);
    }

    GameObject& make(const std::string& name, const Vec3& at, bool kinematic) {
        GameObject& o = inactive(name, at);
        o.addComponent<BoxCollider>().size = {0.2f, 0.2f, 0.2f};
        o.addComponent<Rigidbody>().isKinematic = kinematic;
        o.setActive(true);
        return o;
    }
};

TEST_F(JointTest, HoldsOnlyWhileBothBodiesMoveUnderPhysics) {
    run(0.5f);
    EXPECT_FALSE(joint->holding()) << "a kinematic side follows its transform; there is nothing to hold";
    EXPECT_LT(bob.transform().position().y, 3.5f) << "so the bob falls free";

    bob.transform().setPosition({0, 4, 0});
    body(bob).setVelocity({0, 0, 0});
    body(anchor).isKinematic = false;
    body(anchor).useGravity = false;
    run(0.1f);
    EXPECT_TRUE(joint->holding());
    body(bob).addForce({3, 0, 0}, ForceMode::Impulse);
    run(2);
    // Swinging, but never farther from the pivot than the string.
    EXPECT_NEAR(glm::distance(bob.transform().position(), anchor.transform().position()), 1.0f, 0.05f);
}

TEST_F(JointTest, ABodyLeavingTheWorldDropsTheJointAndComingBackRestoresIt) {
    body(anchor).isKinematic = false;
    body(anchor).useGravity = false;
    run(0.1f);
    ASSERT_TRUE(joint->holding());
    anchor.setActive(false);
    run(0.2f);  // stepping with the constraint's other body gone must be safe
    EXPECT_FALSE(joint->holding());
    anchor.setActive(true);
    run(0.1f);
    EXPECT_TRUE(joint->holding());
    runtime.destroy(anchor);
    run(0.1f);
    EXPECT_FALSE(joint->holding());
    runtime.destroy(bob);
    run(0.1f);
}

}  // namespace
