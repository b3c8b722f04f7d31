/*
 * Lets bodies fall, be pushed, be held and be switched off, then checks where they end up and how
 * fast they move. Objects are mostly assembled while inactive, switched on and advanced by whole
 * fixed steps. Several tests take one step between changing a body's settings and pushing it,
 * because settings written to a live body are taken up at the next step. Pushes that change
 * velocity directly can be read back without a step. Two small mesh builders supply the shapes for
 * the mesh collider tests.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::kStep;
using physics_test::PhysicsTest;

namespace {

// Builds a cube reaching half in each direction from the origin. The bits of the corner's number
// choose the signs of x, y and z: corner 5, binary 101, is (+half, -half, +half).
std::shared_ptr<CollisionMesh> cubeMesh(float half) {
    auto mesh = std::make_shared<CollisionMesh>();
    for (int i = 0; i < 8; ++i)
        mesh->vertices.push_back({i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half});
    // Two triangles per face, wound outwards.
    mesh->indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                     2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    return mesh;
}

// A flat square at y = 0 made of two triangles that share a diagonal. Both are wound so that their
// normals point up, towards whatever lands on it.
std::shared_ptr<CollisionMesh> floorQuad(float half) {
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->vertices = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
    mesh->indices = {0, 2, 1, 0, 3, 2};
    return mesh;
}

}  // namespace

class RigidbodyTest : public PhysicsTest {};

TEST_F(RigidbodyTest, FallingBodiesComeToRestOnTheGroundAtTheirSize) {
    ground();
    GameObject& sphere = ball("sphere", {0, 4, 0}, 0.5f);
    GameObject& crate = inactive("crate", {3, 2, 0});
    crate.addComponent<BoxCollider>().size = {1, 2, 1};
    crate.addComponent<Rigidbody>();
    crate.setActive(true);
    GameObject& capsule = inactive("capsule", {-3, 3, 0});
    auto& cap = capsule.addComponent<CapsuleCollider>();
    cap.radius = 0.3f;
    cap.height = 1.6f;
    // Without this the capsule could topple off its round end and come to rest lower than its half
    // height.
    capsule.addComponent<Rigidbody>().freezeRotation = true;
    capsule.setActive(true);

    run(3);
    // Each rests at half its height above the floor: 0.5 for the sphere, 2 / 2 for the crate and
    // 1.6 / 2 for the capsule, whose height includes its round ends.
    EXPECT_NEAR(sphere.transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.03f);
    EXPECT_NEAR(capsule.transform().position().y, 0.8f, 0.03f);
    // Tells a body at rest from one that merely passes the right height at this moment.
    EXPECT_NEAR(glm::length(body(sphere).velocity()), 0, 0.05f);
}

// A bottle-sized cylinder set on its flat end on a table stays put and goes to sleep; a push at
// its neck still tips it over.
TEST_F(RigidbodyTest, CylindersStandOnTheirFlatEndsSleepAndStillFallWhenPushed) {
    // The top is at -0.4 + 0.4 = 0 and runs from x = -0.3 to 1.3, so there is room for both
    // bottles.
    staticBox("table", {0.5f, -0.4f, 0}, {1.6f, 0.8f, 0.8f});
    auto bottle = [&](const std::string& name, Vec3 at) -> GameObject& {
        GameObject& o = inactive(name, at);
        auto& c = o.addComponent<CylinderCollider>();
        c.radius = 0.04f;
        c.height = 0.3f;
        // Lifts the shape by half its height, so the object's origin is the middle of the bottle's
        // base and its position is the spot where it stands.
        c.center = {0, 0.15f, 0};
        o.addComponent<Rigidbody>().mass = 0.6f;
        o.setActive(true);
        return o;
    };
    GameObject& standing = bottle("standing", {0, 0, 0});
    GameObject& pushed = bottle("pushed", {1, 0, 0});

    run(3);
    // This bottle started at the origin, so the length of its position is how far it has drifted,
    // sunk or slid.
    EXPECT_LT(glm::length(standing.transform().position()), 0.005f);
    EXPECT_LT(glm::length(pushed.transform().position() - Vec3(1, 0, 0)), 0.005f);
    EXPECT_TRUE(body(standing).isSleeping());
    Vec3 min, max;
    collider(standing).bounds(min, max);
    EXPECT_NEAR(max.y - min.y, 0.3f, 0.01f);
    // Twice the radius of 0.04; an upright bottle has no wider box than that.
    EXPECT_NEAR(max.x - min.x, 0.08f, 0.01f);

    // An impulse of 1 on 0.6 kg gives about 1.7 m/s. It acts at 0.28, well above the middle at
    // 0.15, so it turns the bottle as well as moving it, and points away from the neighbour.
    body(pushed).addForceAtPosition({1, 0, 0}, pushed.transform().position() + Vec3(0, 0.28f, 0), ForceMode::Impulse);
    run(0.5f);
    const Vec3 up = pushed.transform().rotation() * Vec3(0, 1, 0);
    // The y part of the bottle's up axis is the cosine of its tilt, so below 0.5 means more than
    // 60 degrees.
    EXPECT_LT(up.y, 0.5f) << "it tipped over";
    EXPECT_LT(glm::length(standing.transform().position()), 0.005f) << "its neighbour did not feel it";
}

TEST_F(RigidbodyTest, ABodyOfSeveralChildCollidersFallsAsOneAndRestsOnItsLowestPart) {
    ground();
    GameObject& cart = inactive("cart", {0, 3, 0});
    // The cart has a body but no collider of its own; its shape comes from the children. Rotation
    // is frozen so that it does not tip off its narrow leg.
    cart.addComponent<Rigidbody>().freezeRotation = true;
    GameObject& deck = runtime.createObject("deck", &cart.transform());
    deck.addComponent<BoxCollider>().size = {2, 0.2f, 1};
    GameObject& leg = runtime.createObject("leg", &cart.transform());
    // The leg is 1 high, so it reaches from -0.1, the deck's underside, down to -1.1.
    leg.transform().setLocalPosition({0, -0.6f, 0});
    leg.addComponent<BoxCollider>().size = {0.2f, 1, 0.2f};
    cart.setActive(true);

    run(3);
    // The leg's bottom is 1.1 below the cart's origin.
    EXPECT_NEAR(cart.transform().position().y, 1.1f, 0.03f);
    EXPECT_EQ(deck.getComponent<Collider>()->attachedRigidbody(), &body(cart));
    EXPECT_EQ(leg.getComponent<Collider>()->attachedRigidbody(), &body(cart));
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityByMassAndStep) {
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one step for a push of 10 on a 2 kg body
    };
    // Force counts time and mass: 10 * 0.02 / 2 = 0.1. Acceleration leaves out mass and gives 0.2,
    // Impulse leaves out time and gives 5, and VelocityChange leaves out both.
    for (const Case c : {Case{ForceMode::Force, 10 * kStep / 2}, Case{ForceMode::Acceleration, 10 * kStep},
                         Case{ForceMode::Impulse, 10.0f / 2}, Case{ForceMode::VelocityChange, 10.0f}}) {
        GameObject& o = ball("pushed", {0, 10, 0});
        Rigidbody& rb = body(o);
        rb.useGravity = false;
        rb.mass = 2;
        rb.angularDrag = 0;
        // Brings the new mass and gravity setting into effect before the push is made.
        run(kStep);
        rb.addForce({10, 0, 0}, c.mode);
        run(kStep);
        EXPECT_NEAR(rb.velocity().x, c.expected, 1e-3f) << static_cast<int>(c.mode);
        // A force still acting in this step would double the result, for example 0.1 to 0.2.
        run(kStep);
        EXPECT_NEAR(rb.velocity().x, c.expected, 1e-3f) << "a push does not repeat";
        runtime.destroy(o);
        // Completes the removal, so the next case's ball does not start inside this one.
        run(kStep);
    }
}

TEST_F(RigidbodyTest, RelativeForcesAndTorquesFollowTheBodysAxes) {
    GameObject& o = ball("turned", {0, 10, 0});
    o.transform().setEulerAngles({0, 90, 0});  // forward is now +X
    Rigidbody& rb = body(o);
    rb.useGravity = false;
    // The body has to take up the new rotation before pushes along its own axes can follow it.
    run(kStep);
    rb.addRelativeForce({0, 0, 3}, ForceMode::VelocityChange);
    rb.addRelativeTorque({1, 0, 0}, ForceMode::VelocityChange);  // about its right axis: world -Z
    EXPECT_NEAR(rb.velocity().x, 3, 1e-4f);
    EXPECT_NEAR(rb.velocity().z, 0, 1e-4f);
    EXPECT_NEAR(rb.angularVelocity().z, -1, 1e-4f);
}

TEST_F(RigidbodyTest, ExplosionPushFadesWithDistanceEndsAtTheRadiusAndLiftsWithTheModifier) {
    GameObject& near = ball("near", {1.5f, 10, 0});
    GameObject& far = ball("far", {4, 10, 0});
    GameObject& outside = ball("outside", {-7, 10, 0});
    for (GameObject* o : {&near, &far, &outside}) body(*o).useGravity = false;
    run(kStep);
    const Vec3 centre(0, 10, 0);
    // With no upward modifier and the centre at the balls' own height, the push is purely
    // sideways.
    for (GameObject* o : {&near, &far, &outside}) body(*o).addExplosionForce(10, centre, 5, 0, ForceMode::Impulse);

    const float nearSpeed = glm::length(body(near).velocity());
    const float farSpeed = glm::length(body(far).velocity());
    EXPECT_GT(nearSpeed, farSpeed);
    EXPECT_GT(farSpeed, 0);
    // Its nearest point is 6.5 away, past the radius of 5, so it gets no push at all and exact
    // zero is expected.
    EXPECT_EQ(glm::length(body(outside).velocity()), 0);
    // Nearest points at 1 and 3.5 of a radius of 5: the pushes fade linearly.
    EXPECT_NEAR(nearSpeed, 10 * (1 - 1.0f / 5), 1e-3f);
    EXPECT_NEAR(farSpeed, 10 * (1 - 3.5f / 5), 1e-3f);
    EXPECT_NEAR(body(near).velocity().y, 0, 1e-4f);

    // Set 10 higher than the others so that none of them can get in its way.
    GameObject& lifted = ball("lifted", {2, 20, 0});
    body(lifted).useGravity = false;
    run(kStep);
    body(lifted).addExplosionForce(10, {0, 20, 0}, 5, 3, ForceMode::Impulse);
    // The centre is level with the ball, so this upward speed comes from the modifier alone.
    EXPECT_GT(body(lifted).velocity().y, 1);
    EXPECT_GT(body(lifted).velocity().x, 0);
}

TEST_F(RigidbodyTest, NothingMovesWhileTheTimeScaleIsZero) {
    GameObject& o = ball("frozen", {0, 10, 0});
    run(0.2f);
    const Vec3 before = o.transform().position();
    runtime.setTimeScale(0);
    // Frames still go by here, but no simulated time does, so the position must stay exactly
    // equal.
    run(1);
    EXPECT_EQ(o.transform().position(), before);
    runtime.setTimeScale(1);
    run(0.2f);
    EXPECT_LT(o.transform().position().y, before.y);
}

TEST_F(RigidbodyTest, KinematicBodiesFollowTheirTransformAndPushDynamicOnes) {
    ground();
    // Its front face starts at -1.5 and the crate's near face is at -0.5, which leaves a gap of 1.
    GameObject& pusher = inactive("pusher", {-2, 0.5f, 0});
    pusher.addComponent<BoxCollider>();
    pusher.addComponent<Rigidbody>().isKinematic = true;
    pusher.setActive(true);
    GameObject& crate = inactive("crate", {0, 0.5f, 0});
    crate.addComponent<BoxCollider>();
    crate.addComponent<Rigidbody>();
    crate.setActive(true);
    run(0.2f);
    // Fifty moves of 0.04 carry the pusher 2 units, from -2 to 0. The first half closes the gap;
    // the second shoves the crate, whose centre should end near 1 or beyond.
    for (int i = 0; i < 50; ++i) {
        pusher.transform().translate({0.04f, 0, 0}, Space::World);
        run(kStep);
    }
    EXPECT_NEAR(pusher.transform().position().x, 0, 1e-4f) << "physics leaves kinematic bodies where they are put";
    EXPECT_GT(crate.transform().position().x, 0.8f);
}

TEST_F(RigidbodyTest, SettingsAndTeleportsTakeEffectAtTheNextStep) {
    ground();
    GameObject& o = ball("held", {0, 5, 0});
    Rigidbody& rb = body(o);
    rb.isKinematic = true;
    run(1);
    EXPECT_NEAR(o.transform().position().y, 5, 1e-4f);
    rb.isKinematic = false;
    // The body gained no speed while it was held, so once it is dynamic without gravity it has no
    // reason to move.
    rb.useGravity = false;
    run(1);
    EXPECT_NEAR(o.transform().position().y, 5, 1e-3f);
    // The jump and the gravity setting are written between the same two steps and must both hold:
    // it falls straight down at the new x and lands at its radius.
    o.transform().setPosition({2, 3, 0});
    rb.useGravity = true;
    run(2);
    EXPECT_NEAR(o.transform().position().x, 2, 1e-3f);
    EXPECT_NEAR(o.transform().position().y, 0.5f, 0.03f);
}

TEST_F(RigidbodyTest, DisablingTheBodyLeavesItsCollidersAsStaticOnes) {
    GameObject& o = ball("crate", {0, 2, 0});
    run(kStep);
    body(o).setEnabled(false);
    // The collider lets go of the body at once but stays in the world, where it no longer falls.
    EXPECT_EQ(collider(o).attachedRigidbody(), nullptr);
    EXPECT_TRUE(collider(o).inWorld());
    const float y = o.transform().position().y;
    run(1);
    EXPECT_EQ(o.transform().position().y, y);
    body(o).setEnabled(true);
    // Attached again before any step has run; the steps that follow show that the body is
    // simulated once more.
    EXPECT_EQ(collider(o).attachedRigidbody(), &body(o));
    run(0.5f);
    EXPECT_LT(o.transform().position().y, y);
}

TEST_F(RigidbodyTest, MeshCollidersServeAsStaticFloorsAndConvexBodies) {
    GameObject& floor = inactive("floor", {0, 0, 0});
    // Without a body the mesh can serve as it is, an open surface with no thickness.
    floor.addComponent<MeshCollider>().mesh = floorQuad(10);
    floor.setActive(true);
    GameObject& block = inactive("block", {0, 3, 0});
    auto& hull = block.addComponent<MeshCollider>();
    hull.mesh = cubeMesh(0.25f);
    // The block moves, so its mesh is used as a convex hull, unlike the floor's.
    hull.convex = true;
    block.addComponent<Rigidbody>().freezeRotation = true;
    block.setActive(true);
    run(3);
    EXPECT_NEAR(block.transform().position().y, 0.25f, 0.03f);
}

TEST_F(RigidbodyTest, AMeshColliderWithoutUsableDataSaysWhichObjectAndStaysOut) {
    // Has to exist before the object is switched on, as the complaint is logged then.
    LogCapture capture;
    auto broken = std::make_shared<CollisionMesh>();
    broken->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // Three vertices allow the indices 0 to 2, so 7 points past the end and the mesh must be
    // refused.
    broken->indices = {0, 1, 7};
    GameObject& o = inactive("torn sheet", {0, 0, 0});
    o.addComponent<MeshCollider>().mesh = broken;
    o.setActive(true);
    // No step has run: the mesh is already judged when the object is switched on.
    EXPECT_FALSE(collider(o).inWorld());
    EXPECT_TRUE(capture.contains("torn sheet"));
    EXPECT_TRUE(capture.contains("beyond the 3"));

    // The renderer's mesh source fills in a collider that has no mesh of its own.
    world.setMeshSource([](GameObject&) { return floorQuad(1); });
    GameObject& sourced = inactive("sourced", {0, 0, 0});
    // The mesh is left unset on purpose, so the collider can enter the world just through the
    // source installed above.
    sourced.addComponent<MeshCollider>();
    sourced.setActive(true);
    EXPECT_TRUE(collider(sourced).inWorld());
}
