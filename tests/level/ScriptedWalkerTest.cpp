#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/GameObject.h"
#include "level/LevelTargets.h"
#include "level/LevelsController.h"
#include "level/ShippedLevel.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/player/PlayerVitals.h"
#include "platform/kit/WeaponRack.h"
#include "platform/input/Input.h"
#include "platform/kit/player/InputState.h"
#include "platform/kit/player/LookSmoother.h"
#include "platform/kit/player/PlayerMotor.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "props/destruction.h"

namespace {

using engine::Vec3;
using level_test::kStep;
using level_test::ShippedLevel;

float wrapDegrees(float d) {
    d = std::fmod(d + 180.0f, 360.0f);
    return (d < 0 ? d + 360.0f : d) - 180.0f;
}

// A player who reaches the game only through the input state's writers: W on the keyboard walks
// (through the input map and the device reader), a thumb drags the view as the look area passes
// a drag, and taps fire as the fire button does.
struct Thumbs {
    explicit Thumbs(ShippedLevel& level)
        : s(level),
          in(*s.f.object("Player")->getComponent<engine::kit::InputState>()),
          look(*s.f.object("View Pivot")->getComponent<engine::kit::LookSmoother>()),
          motor(*s.f.object("Player")->getComponent<engine::kit::PlayerMotor>()),
          eye(*s.f.object("View Pivot/Main Camera")) {}

    static constexpr float turnRate = 120;  // degrees per second: a thumb's steady drag

    // One frame of dragging toward a heading (yaw about +Y from +Z; pitch positive up).
    void dragToward(float yaw, float pitch) {
        const float most = turnRate * kStep;
        const float dx = std::clamp(wrapDegrees(yaw - look.targetYaw()), -most, most);
        const float dy = std::clamp(pitch - look.targetPitch(), -most, most);
        in.lookX = dx / look.sensitivity;
        in.lookY = dy / look.sensitivity;
        maxTurn = std::max(maxTurn, std::max(std::abs(dx), std::abs(dy)) / kStep);
    }
    // Walks to `goal` on the ground, turning the view toward it on the way; false if not there in time.
    bool walkTo(const Vec3& goal, float timeout = 12) {
        for (int i = 0; i < static_cast<int>(timeout / kStep); ++i) {
            const Vec3 to = goal - motor.transform().position();
            const float distance = std::hypot(to.x, to.z);
            if (distance < 0.35f) {
                s.input.keyChanged(engine::Key::W, false);
                s.f.frames(20);  // comes to a stop
                return true;
            }
            const float heading = glm::degrees(std::atan2(to.x, to.z));
            dragToward(heading, 0);
            // Walks once roughly facing the goal, slower as it nears.
            const bool facing = std::abs(wrapDegrees(heading - look.yaw())) < 25;
            s.input.keyChanged(engine::Key::W, facing);
            s.f.frames(1);
        }
        s.input.keyChanged(engine::Key::W, false);
        return false;
    }
    // Turns onto the point, holds it a moment and taps fire; false if it never lined up.
    bool shoot(const Vec3& point, float timeout = 5) {
        float steady = 0;
        for (int i = 0; i < static_cast<int>(timeout / kStep); ++i) {
            const Vec3 d = glm::normalize(point - eye.transform().position());
            const float yaw = glm::degrees(std::atan2(d.x, d.z));
            const float pitch = glm::degrees(std::asin(d.y));
            dragToward(yaw, pitch);
            const Vec3 forward = eye.transform().forward();
            const bool on = glm::degrees(std::acos(std::clamp(glm::dot(forward, d), -1.0f, 1.0f))) < 0.4f;
            steady = on ? steady + kStep : 0;
            in.fireHold = steady >= 0.25f;
            s.f.frames(1);
            if (in.fireHold) {
                in.fireHold = false;
                s.f.frames(1);
                return true;
            }
        }
        return false;
    }

    ShippedLevel& s;
    engine::kit::InputState& in;
    engine::kit::LookSmoother& look;
    engine::kit::PlayerMotor& motor;
    engine::GameObject& eye;
    float maxTurn = 0;
};

TEST(ScriptedWalker, WalksToAPointTurnsAndBreaksAPropThroughTheInputStateOnly) {
    ShippedLevel s(0);
    s.f.seconds(1);
    s.start();
    s.f.seconds(1);
    Thumbs thumbs(s);
    const Vec3 start = thumbs.motor.transform().position();

    const Vec3 goal = start + Vec3(-1.5f, 0, 2.5f);
    ASSERT_TRUE(thumbs.walkTo(goal)) << "stuck at " << thumbs.motor.transform().position().x << ", "
                                     << thumbs.motor.transform().position().z;
    const Vec3 stood = thumbs.motor.transform().position();
    EXPECT_LT(std::hypot(stood.x - goal.x, stood.z - goal.z), 0.6f) << "stopped at the point";
    EXPECT_NEAR(stood.y, start.y, 0.05f) << "on the ground all the way";

    engine::GameObject* bottle = s.f.object("Levels/Level 0/Wave 0/Bottle 1");
    ASSERT_NE(bottle, nullptr);
    const auto at = level_test::centreOf(*bottle);
    ASSERT_TRUE(at);
    ASSERT_TRUE(thumbs.shoot(*at)) << "never lined up";
    s.f.seconds(0.5f);
    EXPECT_TRUE(bottle->getComponent<destruction>()->isBroken());
    EXPECT_EQ(s.f.controller().wavesEnemy, 5);
    EXPECT_LE(thumbs.maxTurn, Thumbs::turnRate + 1) << "at a person's pace";
    EXPECT_FALSE(LevelsController::isGameOver);
}

engine::Camera& weaponCamera(ShippedLevel& s) {
    return *s.f.object("View Pivot/Main Camera/Weapon Camera")->getComponent<engine::Camera>();
}

// The rifle with the telescope (weapon 0): aiming it shows its scope picture in place of the
// weapon; the plain rifle (weapon 1) aims over its sights.
TEST(ScriptedWalker, AimingTheScopedRifleShowsTheScopePicture) {
    for (int gun : {0, 1}) {
        ShippedLevel s(0);
        s.f.seconds(1);
        s.start();
        s.f.controller().player->selectWeapon(gun);
        s.f.seconds(1);
        ASSERT_EQ(s.f.controller().player->currentWeaponIndex(), gun);
        Thumbs thumbs(s);
        thumbs.in.zoomHold = true;
        s.f.seconds(0.5f);
        EXPECT_EQ(s.f.shown("HUD/Scope"), gun == 0) << gun;
        EXPECT_EQ(weaponCamera(s).enabled(), gun != 0) << gun;
        EXPECT_TRUE(s.f.vitals().zoomed) << gun << ": the aim holds";
        thumbs.in.zoomHold = false;
        s.f.seconds(0.2f);
        EXPECT_FALSE(s.f.shown("HUD/Scope")) << gun;
        EXPECT_TRUE(weaponCamera(s).enabled()) << gun;
    }
}

}  // namespace
