/*
 * Drives the player's motor through its input fields and measures where the body ends up: stance,
 * jumps, slopes, stairs, walls, speed, leaning and teleports. A test places its obstacles, calls
 * begin(), then holds input over a stretch of simulated time and reads the feet position and the
 * motor's state. The rig can be built with its own frame length, and tests use that to show that
 * the outcome does not depend on the frame rate. The player starts at the origin, and forward is
 * +z.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/kit/player/PlayerRig.h"

namespace {

using engine::Vec3;
using engine::kit::Stance;
using kit_test::PlayerRig;

TEST(PlayerMotor, StancesSetTheCapsuleAndTheEyeAndALowCeilingKeepsThePlayerDown) {
    struct Case {
        const char* what;
        bool crouch, prone;
        Stance stance;
        float height, eye;
    };
    // The last row holds both keys, so one of them has to win.
    const Case cases[] = {
        {"standing", false, false, Stance::Standing, 1.8f, 1.6f},
        {"crouching", true, false, Stance::Crouching, 1.2f, 1.0f},
        {"prone", false, true, Stance::Prone, 0.6f, 0.35f},
        {"prone wins over crouch", true, true, Stance::Prone, 0.6f, 0.35f},
    };
    for (const Case& c : cases) {
        PlayerRig p;
        p.begin();
        p.input->crouchHold = c.crouch;
        p.input->proneHold = c.prone;
        p.frames(3);
        EXPECT_EQ(p.motor->stance(), c.stance) << c.what;
        EXPECT_FLOAT_EQ(p.motor->capsuleHeight(), c.height) << c.what;
        EXPECT_FLOAT_EQ(p.capsule->height, c.height) << c.what;
        EXPECT_FLOAT_EQ(p.motor->eyeHeightTarget(), c.eye) << c.what;
        // The capsule has to shrink from the top. Shrunk about its middle, it would leave the feet
        // hanging above the floor.
        EXPECT_NEAR(p.feet().y, 0, 0.03f) << c.what << ": the feet stay on the floor";
    }

    // Crawl under a plank 1.4 m up, then try to stand: the player stays down until clear of it.
    PlayerRig p;
    // The plank is 0.5 thick around 1.65, so its underside is at 1.4, and it covers z = 2 to 4. A
    // capsule of 1.2 fits beneath it and one of 1.8 does not.
    p.box("Plank", {0, 1.65f, 3}, {4, 0.5f, 2});
    p.begin();
    p.input->proneHold = true;
    p.frames(3);
    p.input->moveY = 1;
    p.seconds(2.5f);  // 2.5 m at crawling pace: under the plank
    p.input->moveY = 0;
    // Both checks make sure the body is well under the plank. Otherwise the stance results below
    // would not be about the ceiling.
    ASSERT_GT(p.feet().z, 2.2f);
    ASSERT_LT(p.feet().z, 3.8f);
    p.input->proneHold = false;
    p.frames(5);
    EXPECT_EQ(p.motor->stance(), Stance::Crouching) << "crouching fits under 1.4 m, standing does not";
    // No stance key is held now, so the ceiling alone keeps the player crouching.
    p.input->crouchHold = false;
    p.frames(5);
    EXPECT_EQ(p.motor->stance(), Stance::Crouching);
    p.input->moveY = 1;
    // At the crouching speed of 2.2 m/s this covers about 4.4 m, enough to leave the plank behind.
    p.seconds(2);
    p.input->moveY = 0;
    p.frames(3);
    EXPECT_EQ(p.motor->stance(), Stance::Standing) << "out from under it the player gets up";
}

TEST(PlayerMotor, AJumpRisesToItsHeightAndLandsWithTheFallMeasured) {
    for (float fps : {30.0f, 60.0f, 144.0f}) {
        PlayerRig p(1 / fps);
        p.begin();
        ASSERT_TRUE(p.motor->grounded());
        p.input->jumpPress = true;
        p.frame();
        EXPECT_TRUE(p.motor->jumping()) << fps;
        float top = 0;
        // Runs for at most one second of frames. The first few are not taken for a landing, in
        // case the motor still counts as grounded while it leaves the floor.
        for (int i = 0; i < static_cast<int>(fps) && !(p.motor->grounded() && i > 2); ++i) {
            p.frame();
            top = std::max(top, p.feet().y);
        }
        // The height is sampled once per frame and can miss the exact peak, so the tolerance has
        // to suit 30 fps too.
        EXPECT_NEAR(top, p.motor->jumpHeight, 0.08f) << fps << " fps";
        EXPECT_TRUE(p.motor->grounded()) << fps;
        EXPECT_FALSE(p.motor->jumping()) << fps;
        // The fall is measured from the highest point reached, so it has to match the height seen
        // here.
        EXPECT_NEAR(p.motor->landingDistance(), top, 0.05f) << fps;
        EXPECT_NEAR(p.feet().y, 0, 0.03f) << fps;
        // Holding the button does not bounce again.
        p.seconds(0.5f);
        EXPECT_TRUE(p.motor->grounded()) << fps;
    }
}

TEST(PlayerMotor, ClimbsA45DegreeSlopeAndStandsOnItWithoutSliding) {
    PlayerRig p;
    // A ramp rising along +z: its top face meets the floor at z = 2 and climbs at 45 degrees.
    const float half = 10;
    // The box is placed by its centre, so the offsets go half its length up the slope and half its
    // thickness below the surface. That gives y = 7.07 - 0.35 = 6.72 and z = 2 + 7.07 + 0.35 =
    // 9.42, which brings the lower edge of the top face to y = 0, z = 2.
    p.box("Ramp", {0, half * std::sin(glm::radians(45.0f)) - 0.5f * std::cos(glm::radians(45.0f)) - 0.0f,
                   2 + half * std::cos(glm::radians(45.0f)) + 0.5f * std::sin(glm::radians(45.0f))},
          {4, 1, 2 * half}, {-45, 0, 0});
    p.begin();
    p.input->moveY = 1;
    p.seconds(2);
    p.input->moveY = 0;
    // The player gets time to come to rest before the position is taken, so that leftover walking
    // is not mistaken for sliding.
    p.seconds(0.5f);
    const Vec3 onSlope = p.feet();
    EXPECT_GT(onSlope.y, 2.0f) << "climbed well up the slope";
    EXPECT_TRUE(p.motor->grounded());
    p.seconds(3);
    EXPECT_NEAR(p.feet().y, onSlope.y, 0.02f) << "no slide down";
    EXPECT_NEAR(p.feet().z, onSlope.z, 0.02f);
}

TEST(PlayerMotor, ClimbsStairsOfAStepHeight) {
    PlayerRig p;
    // Each step 0.3 m up and 0.35 m deep, the last one running on.
    for (int i = 0; i < 6; ++i) {
        // The tops run from 0.3 to 1.8. Each box stands on the floor and starts 0.35 m behind the
        // one before, at z = 3, 3.35 and so on up to 4.75.
        const float top = 0.3f * (i + 1);
        p.box("Step", {0, top / 2, 3 + 0.35f * i + 5}, {3, top, 10});
    }
    p.begin();
    p.input->moveY = 1;
    // Three seconds at 4.2 m/s is at most 12.6 m, short of the end of the last box at 14.75, so
    // the player cannot walk off the far side.
    p.seconds(3);
    EXPECT_GT(p.feet().y, 1.7f) << "up all six steps";
}

TEST(PlayerMotor, AThinWallStopsTheBodyAtAnyFrameRate) {
    // At 3 fps a sprint of 6.8 m/s covers about 2.3 m in one frame, over a hundred times the
    // wall's thickness. Checking only the end position of a step would let the body pass through.
    for (float fps : {3.0f, 10.0f, 60.0f, 200.0f}) {
        PlayerRig p(1 / fps);
        p.box("Wall", {0, 1.5f, 3}, {6, 3, 0.02f});
        p.begin();
        p.input->moveY = 2;
        p.input->sprintHold = true;
        p.seconds(2);
        EXPECT_LT(p.feet().z, 3 - p.motor->radius + 0.01f) << fps << " fps";
        EXPECT_GT(p.feet().z, 2.5f) << fps << " fps: it got there";
    }
}

TEST(PlayerMotor, SprintIsFasterThanWalkingAndOnlyForward) {
    struct Case {
        const char* what;
        float x, y;
        bool sprint, crouch;
        float speed;
    };
    // Input beyond 1 adds no walking speed. In the last row sprint is held as well, and crouching
    // still wins with 2.2.
    const Case cases[] = {
        {"walk", 0, 1, false, false, 4.2f},
        {"doubled joystick caps at full", 0, 2, false, false, 4.2f},
        {"sprint", 0, 2, true, false, 6.8f},
        {"no sprinting backwards", 0, -2, true, false, 4.2f},
        {"strafe", 1, 0, false, false, 4.2f},
        {"crouched", 0, 1, true, true, 2.2f},
    };
    for (const Case& c : cases) {
        PlayerRig p;
        p.begin();
        p.input->crouchHold = c.crouch;
        p.input->moveX = c.x;
        p.input->moveY = c.y;
        p.input->sprintHold = c.sprint;
        p.seconds(1);
        EXPECT_NEAR(p.motor->horizontalSpeed(), c.speed, 0.05f) << c.what;
        // 5 lies between the walking speed of 4.2 and the sprint of 6.8, so only the sprint row
        // expects true.
        EXPECT_EQ(p.motor->sprinting(), c.speed > 5) << c.what;
    }
}

TEST(PlayerMotor, TheLeanPointMovesSidewaysWithItsColliderAsFarAsAWallAllows) {
    PlayerRig p;
    p.begin();
    p.input->leanRightHold = true;
    p.seconds(0.5f);
    // A full lean is 1 to the right and -1 to the left, and the lean point moves by that share of
    // leanDistance.
    EXPECT_FLOAT_EQ(p.motor->leanAmount(), 1);
    EXPECT_NEAR(p.lean->transform().position().x, p.motor->leanDistance, 1e-3f);
    EXPECT_GT(p.lean->transform().position().y, 1.2f) << "at head height";
    EXPECT_EQ(p.leanCollider->gameObject().transform().parent(), &p.body->transform());
    p.input->leanRightHold = false;
    p.input->leanLeftHold = true;
    // The same half second has to cover the whole way from full right to full left.
    p.seconds(0.5f);
    EXPECT_FLOAT_EQ(p.motor->leanAmount(), -1);
    EXPECT_NEAR(p.lean->transform().position().x, -p.motor->leanDistance, 1e-3f);

    // A wall half a metre to the left: the head stops short of it.
    PlayerRig walled;
    // The wall is 0.5 wide around x = -0.75, so its near face is at -0.5. The lean point must stay
    // 0.2 short of that, at -0.3 or nearer to the body.
    walled.box("Wall", {-0.75f, 1.5f, 0}, {0.5f, 3, 4});
    walled.begin();
    walled.input->leanLeftHold = true;
    walled.seconds(0.5f);
    // The wall shortens the lean but does not cancel it.
    EXPECT_LT(walled.motor->leanAmount(), -0.05f);
    EXPECT_GT(walled.lean->transform().position().x, -0.5f + 0.2f) << "the lean point's capsule stays out of the wall";
}

TEST(PlayerMotor, SomeoneElseMovingTheBodyIsATeleport) {
    PlayerRig p;
    p.begin();
    const double before = p.motor->teleportTime();
    // The body is moved behind the motor's back. The motor can notice this only in its next frame,
    // which must keep the new place and record the time.
    p.body->transform().setPosition({5, 0, 5});
    p.frame();
    EXPECT_GT(p.motor->teleportTime(), before);
    EXPECT_NEAR(p.feet().x, 5, 1e-4f);
    p.input->moveY = 1;
    const double placed = p.motor->teleportTime();
    p.seconds(0.5f);
    // Walking moves the same transform, so the motor has to tell its own steps from outside moves.
    EXPECT_EQ(p.motor->teleportTime(), placed) << "its own walking is not";
}

}  // namespace
