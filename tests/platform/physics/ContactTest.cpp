#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::kStep;
using physics_test::PhysicsTest;

namespace {

// Writes down every contact and trigger callback its object receives.
class ContactLog : public Behaviour {
public:
    // Trigger callbacks fill just the three strings, so a zero velocity, zero normal and no points
    // are the defaults there, not measurements.
    struct Entry {
        std::string what;
        std::string other;
        std::string tag;
        Vec3 relativeVelocity{0};
        Vec3 firstNormal{0};
        int points = 0;
        bool otherHasBody = false;
    };
    std::vector<Entry> entries;

    int count(const std::string& what) const {
        int n = 0;
        for (const Entry& e : entries) n += e.what == what;
        return n;
    }

    void onCollisionEnter(const Collision& c) override { note("enter", c); }
    void onCollisionExit(const Collision& c) override { note("exit", c); }
    void onTriggerEnter(Collider& other) override {
        entries.push_back({"triggerEnter", other.gameObject().name(), other.gameObject().tag()});
    }
    void onTriggerExit(Collider& other) override {
        entries.push_back({"triggerExit", other.gameObject().name(), other.gameObject().tag()});
    }

private:
    void note(const char* what, const Collision& c) {
        // Calling front() on an empty list is undefined, so a collision without contact points is
        // logged with a zero normal.
        entries.push_back({what, c.gameObject->name(), c.tag(), c.relativeVelocity,
                           c.contacts.empty() ? Vec3(0) : c.contacts.front().normal,
                           static_cast<int>(c.contacts.size()), c.rigidbody != nullptr});
    }
};

}  // namespace

class ContactTest : public PhysicsTest {};

TEST_F(ContactTest, ALandingIsToldOnceToBothSidesWithTheImpactVelocityAndTheOthersTag) {
    GameObject& floor = ground("Ground");
    auto& floorLog = floor.addComponent<ContactLog>();
    // With a radius of 0.5 the ball's underside starts 5 m above the floor, which is the height
    // used for the impact speed below: sqrt(2 * 9.81 * 5) is about 9.9 m/s.
    GameObject& bottle = ball("bottle", {0, 5.5f, 0});
    bottle.setTag("Bottle");
    auto& bottleLog = bottle.addComponent<ContactLog>();

    // The fall takes about one second; the other two leave the bottle lying there, when a repeated
    // enter would show up in the counts.
    run(3);
    ASSERT_EQ(bottleLog.count("enter"), 1);
    ASSERT_EQ(floorLog.count("enter"), 1);
    EXPECT_EQ(bottleLog.count("exit"), 0);
    const ContactLog::Entry& hit = bottleLog.entries.front();
    EXPECT_EQ(hit.other, "ground");
    EXPECT_EQ(hit.tag, "Ground");
    EXPECT_FALSE(hit.otherHasBody);
    EXPECT_GE(hit.points, 1);
    EXPECT_GT(hit.firstNormal.y, 0.9f) << "the normal points from the ground towards the bottle";
    // A 5 m fall: about sqrt(2 g h), seen from the bottle as the ground rising to meet it.
    EXPECT_NEAR(hit.relativeVelocity.y, std::sqrt(2 * 9.81f * 5), 0.5f);
    // Both sides see the same impact, each relative to itself, so the two velocities are opposite.
    EXPECT_NEAR(floorLog.entries.front().relativeVelocity.y, -hit.relativeVelocity.y, 1e-4f);
    EXPECT_EQ(floorLog.entries.front().tag, "Bottle");
    EXPECT_TRUE(floorLog.entries.front().otherHasBody);

    // The jump ends the contact without a bounce. Two steps are enough to report the exit and far
    // too short for a second landing.
    bottle.transform().setPosition({0, 3, 0});
    run(kStep * 2);
    EXPECT_EQ(bottleLog.count("exit"), 1);
    EXPECT_EQ(floorLog.count("exit"), 1);
}

TEST_F(ContactTest, AKinematicBodyMeetsOthersAtTheSpeedItsTransformMovedAt) {
    ground();
    GameObject& crate = inactive("crate", {0, 0.5f, 0});
    crate.addComponent<BoxCollider>();
    crate.addComponent<Rigidbody>();
    auto& crateLog = crate.addComponent<ContactLog>();
    crate.setActive(true);
    GameObject& pusher = inactive("pusher", {-3, 0.6f, 0});
    pusher.addComponent<BoxCollider>();
    pusher.addComponent<Rigidbody>().isKinematic = true;
    pusher.setActive(true);
    run(0.5f);
    EXPECT_NEAR(glm::length(body(pusher).velocity()), 0, 1e-4f) << "standing still";

    constexpr float kSpeed = 3;
    pusher.transform().translate({kSpeed * kStep, 0, 0}, Space::World);
    run(kStep);
    EXPECT_NEAR(body(pusher).velocity().x, kSpeed, 0.01f) << "from the step it first moves in";
    for (int i = 0; i < 50; ++i) {
        pusher.transform().translate({kSpeed * kStep, 0, 0}, Space::World);
        run(kStep);
    }
    const ContactLog::Entry* hit = nullptr;
    for (const ContactLog::Entry& e : crateLog.entries)
        if (e.what == "enter" && e.other == "pusher" && !hit) hit = &e;
    ASSERT_NE(hit, nullptr);
    EXPECT_NEAR(hit->relativeVelocity.x, kSpeed, 0.3f) << "the crate at rest sees the pusher come at its own speed";
    EXPECT_GT(crate.transform().position().x, 0.5f);
}

TEST_F(ContactTest, ChildCollidersReportToTheirOwnObjectAndToTheirBodysObject) {
    ground();
    // The body sits on the cart and the collider on its child, so the two objects that must be
    // told are different. The cart stays off until both are in place.
    GameObject& cart = inactive("cart", {0, 2, 0});
    cart.addComponent<Rigidbody>();
    auto& cartLog = cart.addComponent<ContactLog>();
    GameObject& wheel = runtime.createObject("wheel", &cart.transform());
    wheel.addComponent<SphereCollider>();
    auto& wheelLog = wheel.addComponent<ContactLog>();
    cart.setActive(true);

    run(2);
    EXPECT_EQ(wheelLog.count("enter"), 1);
    EXPECT_EQ(cartLog.count("enter"), 1);
}

TEST_F(ContactTest, TheLayerMatrixAndIgnoredPairsLetBodiesPassThrough) {
    GameObject& floor = ground();
    world.ignoreLayerCollision(8, 0);
    GameObject& ghost = ball("ghost", {0, 2, 0}, 0.5f, 8);
    GameObject& phantom = ball("phantom", {3, 2, 0});
    // An ignored pair is named by its two colliders, so both objects must exist first; the ban is
    // set before any step could let them touch.
    world.ignoreCollision(collider(phantom), collider(floor));
    GameObject& solid = ball("solid", {-3, 2, 0});
    auto& floorLog = floor.addComponent<ContactLog>();

    run(2);
    // The floor box reaches from 0 down to -1, so a centre below -1 has gone right through it.
    EXPECT_LT(ghost.transform().position().y, -1);
    EXPECT_LT(phantom.transform().position().y, -1);
    EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.03f);
    // Counts entries of all kinds: the two that passed through left no trace, and the solid ball
    // neither bounced off nor landed twice.
    ASSERT_EQ(floorLog.entries.size(), 1u);
    EXPECT_EQ(floorLog.entries.front().other, "solid");
    // Both bans are asked for with the arguments swround, as they hold in either order.
    EXPECT_TRUE(world.getIgnoreLayerCollision(0, 8));
    EXPECT_TRUE(world.getIgnoreCollision(collider(floor), collider(phantom)));

    // Lifting a ban lets the pair meet again.
    world.ignoreCollision(collider(phantom), collider(floor), false);
    phantom.transform().setPosition({3, 1, 0});
    // Two seconds of free fall brought it to nearly 20 m/s; from rest it now drops just the half
    // metre to its resting height.
    body(phantom).setVelocity({0, 0, 0});
    run(1);
    EXPECT_NEAR(phantom.transform().position().y, 0.5f, 0.03f);
}

TEST_F(ContactTest, TriggersReportEnterAndExitWithoutStoppingAnything) {
    GameObject& zone = inactive("zone", {0, 2, 0});
    zone.addComponent<BoxCollider>().isTrigger = true;
    zone.setActive(true);
    auto& zoneLog = zone.addComponent<ContactLog>();
    GameObject& rock = ball("rock", {0, 5, 0}, 0.25f);
    rock.setTag("Player");
    auto& rockLog = rock.addComponent<ContactLog>();

    run(1.5f);
    // There is no ground in this scene, so below 0 the rock has also left the zone around y = 2
    // and the exit is due.
    EXPECT_LT(rock.transform().position().y, 0) << "a trigger is no obstacle";
    ASSERT_EQ(zoneLog.entries.size(), 2u);
    EXPECT_EQ(zoneLog.entries[0].what, "triggerEnter");
    EXPECT_EQ(zoneLog.entries[0].tag, "Player");
    EXPECT_EQ(zoneLog.entries[1].what, "triggerExit");
    EXPECT_EQ(rockLog.count("triggerEnter"), 1);
    EXPECT_EQ(rockLog.count("triggerExit"), 1);
    EXPECT_EQ(rockLog.count("enter"), 0);
}

TEST_F(ContactTest, ACallbackThatSwitchesItsColliderOffEndsTheContactForTheOtherSideOnly) {
    // As a prop breaks on landing: it turns its collider off from inside its contact callback.
    class BreakOnLanding : public Behaviour {
    public:
        void onCollisionEnter(const Collision& c) override {
            // The collider goes away while its own contact is being reported. The floor must still
            // get its exit, while the bottle, whose collider is off, gets none.
            if (c.compareTag("Ground")) getComponent<Collider>()->setEnabled(false);
        }
    };
    GameObject& floor = ground();
    auto& floorLog = floor.addComponent<ContactLog>();
    GameObject& bottle = ball("bottle", {0, 1, 0});
    bottle.addComponent<BreakOnLanding>();
    auto& bottleLog = bottle.addComponent<ContactLog>();

    run(1);
    EXPECT_EQ(floorLog.count("enter"), 1);
    EXPECT_EQ(floorLog.count("exit"), 1);
    EXPECT_EQ(bottleLog.count("exit"), 0);
    EXPECT_LT(bottle.transform().position().y, -1) << "with no collider it falls through";
}

TEST_F(ContactTest, DeactivatedBodiesLeaveTheirContactsAndComeBackFresh) {
    GameObject& floor = ground();
    auto& floorLog = floor.addComponent<ContactLog>();
    // Placed at exactly its radius above the floor, so it touches from the start and needs no
    // fall.
    GameObject& crate = ball("crate", {0, 0.5f, 0});
    run(0.5f);
    ASSERT_EQ(floorLog.count("enter"), 1);
    crate.setActive(false);
    run(kStep);
    EXPECT_EQ(floorLog.count("exit"), 1);
    crate.setActive(true);
    run(0.5f);
    // The log keeps counting across the pause: one enter from before, and one new one because the
    // return is treated as a fresh contact.
    EXPECT_EQ(floorLog.count("enter"), 2);
}
