/*
 * Checks how a navigation agent walks, stops, gives up and avoids others on the fixture's yard.
 * Each test builds the mesh first, then adds agents, sets destinations and steps frames, because a
 * path asked for in one call is only worked out during a later frame. Positions are compared with
 * the yard's known wall and pen, so changing the fixture's sizes means changing the numbers here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "NavFixture.h"

namespace {

using engine::NavPathStatus;
using engine::Vec3;

constexpr float kFrame = 1.0f / 60;

// Runs frames until `done` or `seconds` have passed; calls `each` after every frame.
template <class Done, class Each>
bool runUntil(engine::Runtime& runtime, float seconds, Done done, Each each) {
    // The limit is simulated time, not real time: 20 seconds is about 1200 frames, and the cast
    // drops any fraction.
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
        runtime.frame(kFrame);
        // Runs before the check on `done`, so the frame that ends the loop is observed as well.
        each();
        if (done()) return true;
    }
    return false;
}

TEST(NavMeshAgent, WalksAroundTheWallToItsDestinationAndStops) {
    navtest::Yard yard;
    ASSERT_TRUE(yard.surface->build());
    engine::NavMeshAgent& agent = yard.agent("Soldier", {0, 0, -5});
    ASSERT_TRUE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath());
    // Without a path the distance is 0, the same as on arrival, so a caller has to look at hasPath
    // too.
    EXPECT_EQ(agent.remainingDistance(), 0);

    ASSERT_TRUE(agent.setDestination({0, 0, 5}));
    EXPECT_TRUE(agent.pathPending());
    // Infinite while pending, so a test for "close enough" cannot pass before the path exists.
    EXPECT_TRUE(std::isinf(agent.remainingDistance()));
    yard.runtime.frame(kFrame);
    EXPECT_FALSE(agent.pathPending());
    EXPECT_TRUE(agent.hasPath());
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::Complete);
    // The shortest way round an end of the wall is 2 x sqrt(10² + 5²), about 22.4; the straight
    // line through it would be only 10.
    EXPECT_GT(agent.remainingDistance(), 22);

    engine::Transform& body = agent.transform();
    float topSpeed = 0;
    const bool arrived = runUntil(
        yard.runtime, 20, [&] { return glm::distance(body.position(), Vec3(0, 0, 5)) < 0.1f; },
        [&] {
            const Vec3 p = body.position();
            // ASSERT_FALSE leaves only this lambda, so the walk goes on and every offending frame
            // is reported.
            ASSERT_FALSE(std::abs(p.x) < 10 && std::abs(p.z) < 0.25f) << "inside the wall at " << p.x << " " << p.z;
            topSpeed = std::max(topSpeed, glm::length(agent.velocity()));
        });
    ASSERT_TRUE(arrived);
    EXPECT_LE(topSpeed, agent.speed + 0.01f);
    EXPECT_NEAR(body.position().y, 0, 0.25f);  // on the ground, not on the wall
    // The loop ended as soon as the agent came within 0.1, perhaps still moving; half a second
    // lets it come to rest.
    yard.runtime.advance(30, kFrame);
    EXPECT_LT(glm::length(agent.velocity()), 0.05f);
    EXPECT_LT(agent.remainingDistance(), 0.1f);
    // The path outlives the arrival, so hasPath alone does not mean that the agent is still
    // walking.
    EXPECT_TRUE(agent.hasPath());
}

TEST(NavMeshAgent, StoppingDistanceEndsTheWalkShortOfTheDestination) {
    navtest::Yard yard;
    ASSERT_TRUE(yard.surface->build());
    engine::NavMeshAgent& agent = yard.agent("Soldier", {-5, 0, -5});
    agent.stoppingDistance = 2;
    ASSERT_TRUE(agent.setDestination({5, 0, -5}));
    yard.runtime.advanceSeconds(8);
    const float left = glm::distance(agent.transform().position(), Vec3(5, 0, -5));
    // The window around the stopping distance of 2 leaves up to 0.8 for slowing down past the mark
    // and 0.1 for halting early.
    EXPECT_GT(left, 1.2f);
    EXPECT_LT(left, 2.1f);
}

TEST(NavMeshAgent, AnUnreachablePointIsRefusedOrApproachedAsFarAsTheMeshGoes) {
    navtest::Yard yard;
    ASSERT_TRUE(yard.surface->build());
    engine::NavMeshAgent& agent = yard.agent("Soldier", {15, 0, 5});
    // No mesh anywhere near: refused, nothing to walk.
    EXPECT_FALSE(agent.setDestination({100, 0, 100}));
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::Invalid);

    // Inside the closed pen: a partial path to the pen's outside, never in.
    ASSERT_TRUE(agent.setDestination({15, 0, 15}));
    yard.runtime.frame(kFrame);
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::Partial);
    engine::Transform& body = agent.transform();
    // `done` is never true, so the full 10 seconds run and the result is of no interest; the agent
    // has to stay out the whole time.
    runUntil(
        yard.runtime, 10, [] { return false; },
        [&] {
            const Vec3 p = body.position();
            // The pen's walls are centred 3 from its middle, at 12 and 18 on both axes.
            ASSERT_FALSE(std::abs(p.x - 15) < 3 && std::abs(p.z - 15) < 3) << "in the pen at " << p.x << " " << p.z;
        });
    EXPECT_LT(glm::length(agent.velocity()), 0.05f);
    // Against the south wall, whose outer face is at z = 11.75, an agent of radius 0.4 stands at
    // 11.35, which is 3.65 from the middle.
    EXPECT_LT(glm::distance(body.position(), Vec3(15, 0, 15)), 4.5f);  // beside the pen
}

TEST(NavMeshAgent, AnAgentPushedOffTheMeshIsOffItUntilItIsBackOnIt) {
    navtest::Yard yard;
    ASSERT_TRUE(yard.surface->build());
    engine::NavMeshAgent& agent = yard.agent("Soldier", {-5, 0, -5});
    ASSERT_TRUE(agent.setDestination({5, 0, -5}));
    yard.runtime.advance(30, kFrame);

    // Carried onto the wall's top: nothing walkable there.
    agent.transform().setPosition({0, 3, 0});
    // The agent finds out that it was moved during a frame, not in setPosition.
    yard.runtime.frame(kFrame);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath());
    EXPECT_FALSE(agent.setDestination({5, 0, -5}));
    yard.runtime.advance(30, kFrame);
    // Compared exactly: even a slight correction of the position would count as moving it.
    EXPECT_EQ(agent.transform().position(), Vec3(0, 3, 0)) << "an agent off the mesh is not moved";

    // Pushed a little aside on open ground: still on the mesh, and it walks on from there.
    agent.transform().setPosition({-3, 0, -6});
    yard.runtime.frame(kFrame);
    ASSERT_TRUE(agent.isOnNavMesh());
    // The earlier path was lost off the mesh, so the walk needs a new destination.
    ASSERT_TRUE(agent.setDestination({5, 0, -5}));
    yard.runtime.advanceSeconds(6);
    EXPECT_LT(glm::distance(agent.transform().position(), Vec3(5, 0, -5)), 0.2f);

    // Warped off the ground altogether.
    EXPECT_FALSE(agent.warp({100, 0, 100}));
    EXPECT_TRUE(agent.warp({-5, 0, -8}));
}

TEST(NavMeshAgent, StopHaltsWhereItStandsAndResumeWalksOn) {
    navtest::Yard yard;
    ASSERT_TRUE(yard.surface->build());
    engine::NavMeshAgent& agent = yard.agent("Soldier", {-8, 0, -5});
    // Quick braking for the 0.2 s allowed below: at 60 per second squared that is enough to shed a
    // speed of 12.
    agent.acceleration = 60;
    ASSERT_TRUE(agent.setDestination({8, 0, -5}));
    yard.runtime.advanceSeconds(1);
    agent.stop();
    yard.runtime.advanceSeconds(0.2f);
    const Vec3 halted = agent.transform().position();
    yard.runtime.advanceSeconds(1);
    EXPECT_LT(glm::distance(agent.transform().position(), halted), 0.01f);
    EXPECT_TRUE(agent.hasPath());
    // No new destination is set: stop kept the path, and resume has to carry on along it.
    agent.resume();
    yard.runtime.advanceSeconds(6);
    EXPECT_LT(glm::distance(agent.transform().position(), Vec3(8, 0, -5)), 0.2f);
}

TEST(NavMeshAgent, TwoAgentsWalkingHeadOnStepAroundEachOther) {
    navtest::Yard yard;
    ASSERT_TRUE(yard.surface->build());
    engine::NavMeshAgent& a = yard.agent("A", {-8, 0, -6});
    engine::NavMeshAgent& b = yard.agent("B", {8, 0, -6});
    ASSERT_TRUE(a.setDestination({8, 0, -6}));
    ASSERT_TRUE(b.setDestination({-8, 0, -6}));
    // Larger than any distance on the 40 by 40 ground, whose diagonal is about 57, so the first
    // frame replaces it.
    float closest = 100;
    runUntil(
        yard.runtime, 15,
        [&] { return glm::distance(a.transform().position(), Vec3(8, 0, -6)) < 0.3f &&
                     glm::distance(b.transform().position(), Vec3(-8, 0, -6)) < 0.3f; },
        [&] { closest = std::min(closest, glm::distance(a.transform().position(), b.transform().position())); });
    // Avoidance is allowed to let the two overlap by up to 0.2.
    EXPECT_GT(closest, 0.6f) << "the two radii add up to 0.8";
    // The result of runUntil is not kept; checking each agent separately shows which one failed to
    // arrive in time.
    EXPECT_LT(glm::distance(a.transform().position(), Vec3(8, 0, -6)), 0.3f);
    EXPECT_LT(glm::distance(b.transform().position(), Vec3(-8, 0, -6)), 0.3f);
}

}  // namespace
