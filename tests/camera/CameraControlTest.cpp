/*
 * Runs the camera control in a simulated player rig and checks angle clamping, roll, wall
 * avoidance, teleports, landings and the change between first and third person. A test typically
 * adds what it needs to the rig, calls begin(), lets time pass, changes an input or a transform,
 * then steps frames and reads the camera's transform and the components' fields. The wait after
 * begin() matters in many of them, because the view is levelled much faster in the first second
 * and landings do not dip the weapon just after the start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "camera/CameraControl.h"
#include "platform/kit/player/PlayerBody.h"
#include "platform/render/Camera.h"
#include "platform/kit/player/PlayerRig.h"

namespace {

using engine::Vec3;
using kit_test::PlayerRig;

// The camera's collision correction, reachable for the tests.
class OpenCameraControl : public CameraControl {
public:
    using CameraControl::AdjustLineOfSight;
};

// The player rig with the camera control on its main camera.
struct CameraRig : PlayerRig {
    explicit CameraRig(float step = 1.0f / 60) : PlayerRig(step) {
        control = &camera->addComponent<OpenCameraControl>();
        control->playerObj.reset(body);
    }
    float roll() const {
        // Euler angles are read here as 0 to 360. A tilt of 358 becomes -2, so that it can be
        // compared with signed limits.
        const float z = camera->transform().localEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
    OpenCameraControl* control = nullptr;
};

TEST(CameraControl, ClampAngleWrapsByATurnKeepingTheSignThenClamps) {
    struct Case {
        float angle, min, max, clamped;
    };
    // 370 loses a turn and gives 10; -370 gains one and gives -10, not 350. 200 is less than a
    // turn, so it is only clamped to 85, and 725 has to lose two turns to reach 5.
    for (const Case& c : {Case{370, -25, 85, 10}, Case{-370, -25, 85, -10}, Case{200, -25, 85, 85},
                          Case{-100, -25, 85, -25}, Case{725, -360, 360, 5}, Case{-30, -360, 360, -30}})
        EXPECT_FLOAT_EQ(CameraControl::ClampAngle(c.angle, c.min, c.max), c.clamped) << c.angle;
}

TEST(CameraControl, TheThirdPersonCameraComesInFrontOfWhatIsBehindIt) {
    CameraRig r;
    // A wall whose near face is 3.3 m behind the orbit centre: a 0.3 m sphere meets it at 3.
    engine::GameObject& wall = r.box("Wall", {0, 2, -3.8f}, {10, 4, 1});
    r.begin();
    r.control->zoomDistance = 4;
    const Vec3 centre{0, 2, 0};
    // The correction is the distance to the hit less the orbit distance, less a further 0.5: 3 - 4
    // - 0.5 gives -1.5.
    EXPECT_NEAR(r.control->AdjustLineOfSight(centre, {0, 0, -1}), 3 - 4 - 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(r.control->AdjustLineOfSight(centre, {0, 0, 1}), 0) << "nothing that way";
    // With an orbit of 2 the camera never gets as far as the hit at 3, so nothing is corrected.
    r.control->zoomDistance = 2;
    EXPECT_FLOAT_EQ(r.control->AdjustLineOfSight(centre, {0, 0, -1}), 0) << "the wall is beyond the orbit";
    r.control->zoomDistance = 4;
    // The same wall in the same place gave -1.5 above, so only the tag can explain the zero:
    // objects tagged this way do not hold the camera back.
    for (const char* tag : {"Usable", "NoHitMark"}) {
        wall.setTag(tag);
        EXPECT_FLOAT_EQ(r.control->AdjustLineOfSight(centre, {0, 0, -1}), 0) << tag;
    }
}

TEST(CameraControl, TheViewRollSnapsLevelQuicklyInTheFirstSecond) {
    CameraRig r;
    r.begin();
    EXPECT_FLOAT_EQ(r.control->returnSpeedAmt, 32);
    // The same 20 degree tilt is applied twice, for the same 0.1 s. Early on less than 2 degrees
    // remain; after the first second more than 10 do.
    r.camera->transform().setLocalEulerAngles({0, 0, 20});
    r.seconds(0.1f);
    EXPECT_LT(std::abs(r.roll()), 2.0f) << "level again at once";

    r.seconds(1);
    EXPECT_FLOAT_EQ(r.control->returnSpeedAmt, r.aim->rollReturnSpeed);
    r.camera->transform().setLocalEulerAngles({0, 0, 20});
    r.seconds(0.1f);
    EXPECT_GT(std::abs(r.roll()), 10.0f) << "later the roll eases back";
}

TEST(CameraControl, LeaningAndStrafingRollTheView) {
    CameraRig r;
    r.begin();
    // The first second, with its quick levelling, is let pass before the lean begins.
    r.seconds(1.5f);
    r.input->leanRightHold = true;
    r.seconds(1.5f);
    EXPECT_LT(r.roll(), -2.0f) << "leaning right tilts the view right";
    const Vec3 eye = r.camera->transform().position();
    // The player stands at x 0, so the eye's x is the lean offset itself.
    EXPECT_NEAR(eye.x, r.motor->leanDistance, 0.02f) << "and the eye moves with the lean point";
}

TEST(CameraControl, AfterATeleportTheViewFollowsAtOnceAndTheWeaponDoesNotDip) {
    CameraRig r;
    r.begin();
    r.seconds(1);
    r.body->transform().setPosition({10, 3, 0});  // the kit moves the player: up in the air
    r.frame();
    // A smoothing value of 0 means that the camera takes its new position without easing, which
    // the eye's x then confirms.
    EXPECT_FLOAT_EQ(r.control->lerpSpeedAmt, 0);
    const Vec3 eye = r.camera->transform().position();
    EXPECT_NEAR(eye.x, 10, 1e-3f) << "no easing across the map";
    r.seconds(0.6f);  // falls and lands inside the 0.75 s
    ASSERT_TRUE(r.motor->grounded());
    // An ordinary landing would make this negative, but one this soon after a teleport must leave
    // it at 0.
    EXPECT_FLOAT_EQ(r.aim->jumpDip, 0);
    EXPECT_FLOAT_EQ(r.control->lerpSpeedAmt, 0);
    // This makes about 0.9 s since the teleport, beyond the 0.75 s during which smoothing is held
    // at 0.
    r.seconds(0.3f);
    EXPECT_GT(r.control->lerpSpeedAmt, 0) << "smoothing comes back";
}

TEST(CameraControl, ALandingDipsTheWeaponForLandTimeDeepeningThenReturning) {
    CameraRig r;
    // Dropped from high up so that the fall outlasts the no-dip time after the start; a later
    // check makes sure that it did.
    r.begin({0, 8, 0});
    float lowest = 0;
    float landedAt = -1;
    float lowestAt = 0;
    float deepestDip = 0;
    for (int i = 0; i < 180; ++i) {
        r.frame();
        const float now = r.runtime.time().time();
        if (landedAt < 0 && r.motor->grounded()) landedAt = now;
        // Values from before the landing are left out, so the minimum and its time belong to the
        // dip alone.
        if (landedAt < 0) continue;
        deepestDip = std::min(deepestDip, r.aim->jumpDip);
        // A strict comparison keeps the time at which the lowest value was first reached.
        if (r.control->landValue < lowest) {
            lowest = r.control->landValue;
            lowestAt = now;
        }
        // The dip lasts 0.35 s, so stopping just after 0.4 leaves both values back at zero for the
        // final checks.
        if (now > landedAt + 0.4f) break;
    }
    ASSERT_GE(landedAt, 0) << "it landed";
    // Half of 0.35 s is 0.175. Two frames of slack allow for the landing and the lowest point each
    // being seen only at a frame.
    EXPECT_NEAR(lowestAt - landedAt, 0.175f, 2 * r.dt) << "deepest half way";
    EXPECT_GT(landedAt, 0.75f) << "past the no-dip time after the level's start";
    EXPECT_NEAR(lowest, -0.175f, 0.03f);
    // A dip of -0.175 gives the weapon about -0.0525.
    EXPECT_NEAR(deepestDip, lowest * 0.3f, 1e-4f) << "the weapon dips with it, by 0.3 from the hip";
    EXPECT_FLOAT_EQ(r.control->landValue, 0) << "over after 0.35 s";
    EXPECT_FLOAT_EQ(r.aim->jumpDip, 0);
}

TEST(CameraControl, TheToggleEntersThirdPersonAtOnceAndATapLeavesIt) {
    CameraRig r;
    // The body model shows in third person, and the weapon's own camera is off there.
    engine::GameObject& model = r.runtime.createObject("Body Model", &r.body->transform());
    auto& weaponView = r.holder->addComponent<engine::Camera>();
    auto& body = r.body->addComponent<engine::kit::PlayerBody>();
    body.model.reset(&model);
    body.look.reset(r.look);
    body.weaponView.reset(r.holder);
    r.begin();
    EXPECT_FALSE(model.activeSelf());
    r.seconds(1);
    r.input->toggleCameraHold = true;
    r.frame();
    EXPECT_TRUE(r.control->thirdPersonActive) << "on the press";
    r.input->toggleCameraHold = false;
    // Long enough for the camera to move out, and for a release wrongly taken as a tap to bring it
    // back.
    r.seconds(1.5f);
    EXPECT_TRUE(r.control->thirdPersonActive) << "releasing the first press does not undo it";
    const Vec3 eye = r.camera->transform().position();
    // 1.6 m above the feet is the first-person eye, where the camera is expected again at the end
    // of this test.
    EXPECT_GT(glm::length(eye - (r.feet() + Vec3(0, 1.6f, 0))), 2.5f) << "the camera stands off behind";
    EXPECT_TRUE(r.look->thirdPerson);
    EXPECT_TRUE(model.activeSelf());
    EXPECT_FALSE(weaponView.enabled());

    // Holding: the free orbit, unless aiming.
    r.input->toggleCameraHold = true;
    r.seconds(0.6f);  // longer than 30 frames: not a tap
    EXPECT_TRUE(r.control->rotating);
    r.input->toggleCameraHold = false;
    r.frame();
    EXPECT_FALSE(r.control->rotating);
    EXPECT_TRUE(r.control->thirdPersonActive) << "a long press is no tap";

    // Aiming starts a frame before the press, so it is already in force when the hold begins.
    r.input->zoomHold = true;
    r.frame();
    r.input->toggleCameraHold = true;
    r.seconds(0.6f);
    EXPECT_FALSE(r.control->rotating) << "no free orbit while aiming";
    r.input->toggleCameraHold = false;
    r.input->zoomHold = false;
    r.seconds(0.5f);

    // A tap goes back to first person through the transition.
    r.input->toggleCameraHold = true;
    // Three frames are well under the 30 that separate a tap from a hold. The press alone changes
    // nothing here; the release starts the transition.
    r.frames(3);
    r.input->toggleCameraHold = false;
    r.frame();
    EXPECT_TRUE(r.control->tpSwitching);
    // Third person stays active while the transition runs, so time is given for it to finish
    // before the first-person state is checked.
    r.seconds(1);
    EXPECT_FALSE(r.control->thirdPersonActive);
    EXPECT_FALSE(r.look->thirdPerson);
    EXPECT_FALSE(model.activeSelf());
    EXPECT_TRUE(weaponView.enabled());
    EXPECT_NEAR(glm::length(r.camera->transform().position() - (r.feet() + Vec3(0, 1.6f, 0))), 0, 0.05f);
}

TEST(CameraControl, TheThirdPersonCameraKeepsClearOfAWallBehindThePlayer) {
    CameraRig r;
    r.box("Wall", {0, 2, -2.5f}, {10, 4, 1});
    r.begin();
    r.seconds(1);
    r.input->toggleCameraHold = true;
    r.frame();
    r.input->toggleCameraHold = false;
    r.seconds(2);
    // The wall is 1 m deep around z -2.5, so its near face is at -2. The camera must stay more
    // than 0.05 m in front of that, although it would stand over 2.5 m behind the player in the
    // open.
    EXPECT_GT(r.camera->transform().position().z, -2.0f + 0.05f) << "in front of the wall's face";
}

TEST(CameraControl, NothingMovesWhileTheGameIsPaused) {
    CameraRig r;
    r.begin();
    r.seconds(1);
    const Vec3 eye = r.camera->transform().position();
    r.runtime.setTimeScale(0);
    r.body->transform().setPosition({4, 0, 4});
    r.frames(10);
    // Compared exactly, without a tolerance: while paused, the camera must not follow the moved
    // body even slightly.
    EXPECT_EQ(r.camera->transform().position(), eye);
}

}  // namespace
