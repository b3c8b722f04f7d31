/*
 * Feeds look, fire, aim and use input into the player rig and checks the view angles, recoil,
 * aiming state and vitals that result. A test sets up the rig, calls begin(), writes input fields
 * and steps frames, since input takes effect during a frame. Saved preferences are written before
 * the rig is even built, because the look settings have to be in force once it has begun. Look
 * input is used up by the frame that reads it, whereas held buttons stay down until the test
 * releases them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Registration.h"
#include "platform/kit/player/PlayerRig.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/ScopedPrefs.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using kit_test::PlayerRig;

TEST(LookSmoother, PointerDataIsATenthOfThePixelsAndTurnsOnlyWhileLookIsAllowed) {
    PlayerRig p;
    // Without smoothing the whole turn happens in one frame, so the angles can be compared
    // directly.
    p.look->smoothTime = 0;
    p.begin();
    p.look->setPointerData({30, -20});
    EXPECT_FLOAT_EQ(p.look->pointerX(), 3);
    EXPECT_FLOAT_EQ(p.look->pointerY(), -2);

    p.look->lookAllowed = false;
    p.frame();
    EXPECT_FLOAT_EQ(p.look->yaw(), 0) << "no drag on the look area, no turn";

    p.look->lookAllowed = true;
    p.look->setPointerData({30, 20});
    p.frame();
    // The pointer moved 30 pixels, giving 3 times the sensitivity. It is not 6 times, so the
    // movement made while looking was not allowed is not saved up.
    EXPECT_NEAR(p.look->yaw(), 3 * p.look->sensitivity, 1e-4f);
    EXPECT_NEAR(p.look->pitch(), 2 * p.look->sensitivity, 1e-4f) << "dragging up looks up";
    p.frame();
    EXPECT_NEAR(p.look->yaw(), 3 * p.look->sensitivity, 1e-4f) << "each movement turns once";
    EXPECT_NEAR(p.body->transform().eulerAngles().y, 3 * p.look->sensitivity, 1e-2f) << "the body faces the look";
}

TEST(LookSmoother, SensitivityComesFromTheSavedPreference) {
    struct Case {
        bool saved;
        float preference, sensitivity;
    };
    // The rows fit 0.5 + 2.5 x preference: 0.2 gives 1.0 and 1 gives 3.0. With nothing saved the
    // result is 1.75, as a preference of 0.5 would give.
    for (const Case& c : {Case{false, 0, 1.75f}, Case{true, 0.2f, 1.0f}, Case{true, 1, 3.0f}}) {
        engine::ScopedPrefs prefs;
        if (c.saved) engine::Prefs::store().setFloat("Sensitivity", c.preference);
        PlayerRig p;
        p.begin();
        EXPECT_FLOAT_EQ(p.look->sensitivity, c.sensitivity) << c.preference;
    }
}

TEST(LookSmoother, TheSavedInvertLookTurnsVerticalLookOverButNotSideways) {
    for (const bool inverted : {false, true}) {
        engine::ScopedPrefs prefs;
        engine::Prefs::store().setInt("InvertLook", inverted ? 1 : 0);
        PlayerRig p;
        p.look->smoothTime = 0;
        p.begin();
        p.input->device.look = {1, 1};
        p.frame();
        EXPECT_GT(p.look->yaw(), 0) << inverted;
        // Upward input must give a negative pitch exactly when the preference is on, while the yaw
        // above stays positive either way.
        EXPECT_EQ(p.look->pitch() < 0, inverted) << p.look->pitch();
    }
}

TEST(LookSmoother, PitchStopsAtItsLimitsAndAPausedGameDoesNotTurn) {
    PlayerRig p;
    p.look->smoothTime = 0;
    p.begin();
    p.input->lookY = 1000;
    p.frame();
    EXPECT_FLOAT_EQ(p.look->pitch(), p.look->maxPitch);
    // The view starts from the upper limit, so this movement has to carry it across the whole
    // range to reach the lower one.
    p.input->lookY = -5000;
    p.frame();
    EXPECT_FLOAT_EQ(p.look->pitch(), p.look->minPitch);

    // Only vertical input came before, so the yaw is still 0 and any sideways turn made during the
    // pause would show.
    p.runtime.setTimeScale(0);
    p.input->device.look = {50, 0};
    p.frame();
    EXPECT_FLOAT_EQ(p.look->yaw(), 0);
}

TEST(LookSmoother, TheSmoothedTurnArrivesAtTheSameAngleAtAnyFrameRate) {
    for (float fps : {30.0f, 60.0f, 144.0f}) {
        PlayerRig p(1 / fps);
        p.begin();
        p.input->lookX = 10;  // one flick
        p.frame();
        EXPECT_LT(p.look->yaw(), 10 * p.look->sensitivity) << fps << ": eased, not snapped";
        // 0.3 s is 9 frames at 30 fps but about 43 at 144. The easing has to follow elapsed time
        // for all rates to end on the same angle.
        p.seconds(0.3f);
        EXPECT_NEAR(p.look->yaw(), 10 * p.look->sensitivity, 0.01f) << fps;
    }
}

TEST(SightsAim, AShotKicksTheViewAndTheKickWearsOff) {
    PlayerRig p;
    p.begin();
    // The trigger is held for a single frame, which is one shot.
    p.input->fireHold = true;
    p.frame();
    p.input->fireHold = false;
    EXPECT_EQ(p.weapon->bulletsLeft, 9);
    EXPECT_NEAR(p.look->recoilY(), p.weapon->recoil, 0.2f);
    p.seconds(1);
    EXPECT_LT(p.look->recoilY(), 0.01f);
}

TEST(PlayerVitals, AimingNeedsAReadyWeaponAndShowsTheScopeForAScopedOne) {
    PlayerRig p;
    engine::GameObject& scope = p.runtime.createObject("Scope");
    scope.setActive(false);
    p.rack->zoomImage.reset(&scope);
    // The scope image is shown only for a weapon with this flag, so it is set before the rig
    // begins.
    p.weapon->imageZoom = true;
    p.begin();
    p.input->zoomHold = true;
    p.frame();
    EXPECT_TRUE(p.vitals->zoomed);
    EXPECT_TRUE(scope.activeSelf());
    p.seconds(0.5f);
    EXPECT_GT(p.aim->aimBlend(), 0.99f);

    // The zoom button stays held through the reload, so the aim has to drop and come back without
    // a new press.
    p.weapon->bulletsLeft = 0;
    p.weapon->reload();
    p.frame();
    EXPECT_FALSE(p.vitals->zoomed) << "no aiming while reloading";
    EXPECT_FALSE(scope.activeSelf());
    p.seconds(2);
    EXPECT_TRUE(p.vitals->zoomed) << "the aim comes back once the magazine is in";
    p.input->zoomHold = false;
    p.frame();
    EXPECT_FALSE(scope.activeSelf());
}

TEST(PlayerVitals, DamageFromAPlaceRecordsItsDirection) {
    PlayerRig p;
    p.begin();
    p.vitals->ApplyDamageFrom(10, {-5, 3, 0});
    EXPECT_FLOAT_EQ(p.vitals->hitPoints, 90);
    // The direction points from the player to the source, flattened and of length 1: (-5, 3, 0)
    // becomes (-1, 0, 0).
    EXPECT_NEAR(p.vitals->damageDirection().x, -1, 1e-5f);
    EXPECT_NEAR(p.vitals->damageDirection().y, 0, 1e-5f);
    p.frame();
    EXPECT_GE(p.vitals->lastDamageTime(), 0);
    p.vitals->ApplyDamage(10);
    EXPECT_EQ(p.vitals->damageDirection(), Vec3(0)) << "a hit from nowhere in particular";
    // Subtracting NaN would turn the hit points into NaN, and no later comparison with them would
    // hold. The hit is ignored, and the 80 left by the two earlier hits stays.
    p.vitals->ApplyDamageFrom(std::nanf(""), {1, 0, 0});
    EXPECT_FLOAT_EQ(p.vitals->hitPoints, 80);
}

// Something that answers the use action, as a friendly soldier's body part does.
struct UseReceiver : engine::Behaviour {
    int used = 0;
    void CommandNPC() { ++used; }
};

}  // namespace

// The use action does not know this type, so it has to find the method by its registered name.
STEADY_REGISTER(UseReceiver) { r.method("CommandNPC", &UseReceiver::CommandNPC); }

namespace {

TEST(PlayerVitals, UseCommandsWhatLiesJustAhead) {
    PlayerRig p;
    // The box is 0.6 deep, so its near face is 1.2 m ahead of the camera. Moved to z = 6 later,
    // that face is 5.7 m away.
    engine::GameObject& near = p.box("Soldier", {0, 1.6f, 1.5f}, {0.6f, 0.6f, 0.6f});
    auto& receiver = near.addComponent<UseReceiver>();
    p.begin();
    p.camera->transform().setPosition({0, 1.6f, 0});
    p.input->usePress = true;
    p.frame();
    p.frames(3);
    EXPECT_EQ(receiver.used, 1) << "once per press";
    // The button is released for one frame so that the next press counts as a new one. Otherwise
    // the count would stay at 1 for that reason and say nothing about reach.
    p.input->usePress = false;
    p.frame();
    near.transform().setPosition({0, 1.6f, 6});
    p.input->usePress = true;
    p.frame();
    EXPECT_EQ(receiver.used, 1) << "out of reach";
}

}  // namespace
