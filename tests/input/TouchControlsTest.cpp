#include <gtest/gtest.h>

#include "core/PrefsManager.h"
#include "input/MobleInputController.h"
#include "input/UI_LookInput.h"
#include "platform/kit/player/PlayerRig.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/ScopedPrefs.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiFixture.h"

namespace {

using engine::Vec2;
using kit_test::PlayerRig;

// The player with the touch controller on the HUD; a secondary gun in rack slot 6 and the two
// gun buttons.
struct Touch : PlayerRig {
    Touch() {
        controller = &runtime.createObject("HUD").addComponent<MobleInputController>();
        controller->input.reset(input);
        controller->playerWeapon.reset(rack);
        primaryButton = &runtime.createObject("Primary");
        secondaryButton = &runtime.createObject("Secondary");
        // The main gun is in hand at the start, so only the button for the other gun is on offer.
        primaryButton->setActive(false);
        controller->primaryGunBtn.reset(primaryButton);
        controller->secondaryGunBtn.reset(secondaryButton);
        // Seven entries make index 6 valid, the slot where the first secondary gun belongs; the
        // slots between stay empty.
        rack->weaponOrder.resize(7);
        engine::GameObject& pistol = runtime.createObject("Pistol", &holder->transform());
        pistol.setActive(false);
        secondary = &pistol.addComponent<engine::kit::KitWeapon>();
        rack->weaponOrder[6].reset(&pistol);
        rack->firstWeapon = 0;
    }
    engine::ScopedPrefs prefs;
    MobleInputController* controller = nullptr;
    engine::GameObject* primaryButton = nullptr;
    engine::GameObject* secondaryButton = nullptr;
    engine::kit::KitWeapon* secondary = nullptr;
};

TEST(MobleInputController, SensitivityIsThePreferenceClamped) {
    struct Case {
        bool saved;
        float preference, sensitivity;
    };
    // The limits are 0.2 and 1: 0.1 is raised to 0.2, 1.5 is lowered to 1 and 0.7 passes
    // unchanged. With nothing saved the result is 0.5.
    for (const Case& c : {Case{true, 0.1f, 0.2f}, Case{true, 1.5f, 1}, Case{false, 0, 0.5f}, Case{true, 0.7f, 0.7f}}) {
        Touch t;
        // Saved before begin, because the controller takes its sensitivity from the store when it
        // starts.
        if (c.saved) engine::Prefs::store().setFloat("Sensitivity", c.preference);
        t.begin();
        EXPECT_FLOAT_EQ(t.controller->sensitivity, c.sensitivity) << c.preference;
    }
    Touch t;
    t.begin();
    t.controller->onSensitivityValueChange(0.9f);
    EXPECT_FLOAT_EQ(engine::Prefs::store().getFloat("Sensitivity", 0), 0.9f);
    EXPECT_FLOAT_EQ(t.controller->sensitivity, 0.9f);
    t.look->UpdateSensitivity();
    // The view has a scale of its own, running from 0.5 at 0 to 3 at 1; a preference of 0.9 gives
    // 2.75.
    EXPECT_FLOAT_EQ(t.look->sensitivity, 0.5f + 2.5f * 0.9f);
}

TEST(MobleInputController, ButtonsWriteTheInputStateAndTimedPressesClearThemselves) {
    Touch t;
    t.begin();
    engine::kit::InputState& in = *t.input;
    t.controller->onFireBtnDown();
    EXPECT_TRUE(in.fireHold);
    t.controller->onFireBtnUp();
    EXPECT_FALSE(in.fireHold);
    t.controller->Crouch(true);
    EXPECT_TRUE(in.crouchHold);
    t.controller->Crouch(false);
    t.controller->Jump(true);
    EXPECT_TRUE(in.jumpPress);
    t.controller->Jump(false);
    t.controller->selectGrenade();
    EXPECT_TRUE(in.grenadeHold);
    t.controller->deselectGrenade();
    EXPECT_FALSE(in.grenadeHold);

    t.controller->reloadWeapon();
    t.controller->selectNextGrenade();
    t.controller->orderNpc();
    EXPECT_TRUE(in.reloadPress);
    EXPECT_TRUE(in.selectGrenPress);
    EXPECT_TRUE(in.usePress);
    t.seconds(0.12f);
    EXPECT_TRUE(in.reloadPress);
    EXPECT_FALSE(in.selectGrenPress) << "next grenade clears after 0.1 s";
    EXPECT_FALSE(in.usePress) << "an order clears after 0.1 s";
    t.seconds(0.1f);
    EXPECT_FALSE(in.reloadPress) << "reload clears after 0.2 s";

    // Run: full speed ahead, then the release eases move Y back to 0 in 0.2 s.
    t.controller->runBtnPressed();
    EXPECT_TRUE(in.sprintHold);
    EXPECT_FLOAT_EQ(in.moveY, 1);
    t.controller->runBtnUnPressed();
    EXPECT_FALSE(in.sprintHold);
    t.seconds(0.1f);
    EXPECT_NEAR(in.moveY, 0.5f, 0.1f);
    t.seconds(0.12f);
    EXPECT_FLOAT_EQ(in.moveY, 0);
}

TEST(MobleInputController, AimingTogglesButNotWhileReloadingThroughZooming) {
    Touch t;
    t.begin();
    t.controller->zoomBtnOnClick();
    EXPECT_TRUE(t.input->zoomHold);
    t.controller->Zooming();
    EXPECT_FALSE(t.input->zoomHold);
    // An empty magazine gives the reload something to do; the assertion below makes sure it is
    // really under way before aiming is tried.
    t.weapon->bulletsLeft = 0;
    t.weapon->reload();
    ASSERT_TRUE(t.aim->reloading());
    t.controller->Zooming();
    EXPECT_FALSE(t.input->zoomHold) << "Zooming waits for the reload";
    t.controller->zoomBtnOnClick();
    EXPECT_TRUE(t.input->zoomHold) << "the plain toggle does not";
}

TEST(MobleInputController, TheGrenadeStockGatesTheThrowAndFallsOnRelease) {
    Touch t;
    t.begin();
    // The setter adds its argument to the stock instead of replacing it, so the difference is
    // passed: from a stock of 5, 1 - 5 = -4 leaves 1.
    PrefsManager::setGrenadesAmount(1 - PrefsManager::getGrenadesAmount());
    ASSERT_EQ(PrefsManager::getGrenadesAmount(), 1);
    t.controller->throughGrenade(true);
    EXPECT_TRUE(t.input->grenadeHold);
    t.controller->throughGrenade(false);
    EXPECT_FALSE(t.input->grenadeHold);
    EXPECT_EQ(PrefsManager::getGrenadesAmount(), 0);
    // With the stock at 0 a press must not raise the hold flag, nor may it take the stock below
    // zero.
    t.controller->throughGrenade(true);
    EXPECT_FALSE(t.input->grenadeHold) << "no grenade left";
    EXPECT_EQ(PrefsManager::getGrenadesAmount(), 0);
}

TEST(MobleInputController, GunButtonsSwitchTheRackAndSwapEachOther) {
    Touch t;
    // Both choices are stored before begin. Secondary gun 0 then means rack slot 0 + 6 = 6.
    PrefsManager::setSelectedGun(0);
    PrefsManager::setSelectedSecondary(0);
    t.begin();
    t.controller->selectSeceondaryGun();
    EXPECT_FALSE(t.secondaryButton->activeSelf());
    EXPECT_TRUE(t.primaryButton->activeSelf());
    // The buttons swap at once, but the rack needs time to put one gun away and draw the other.
    t.seconds(0.6f);
    EXPECT_EQ(t.rack->currentWeaponIndex(), 6) << "secondary guns sit 6 slots on";
    t.controller->selectMainGun();
    EXPECT_TRUE(t.secondaryButton->activeSelf());
    EXPECT_FALSE(t.primaryButton->activeSelf());
    t.seconds(0.6f);
    EXPECT_EQ(t.rack->currentWeaponIndex(), 0);

    // The desktop's gun keys press the same buttons.
    t.input->device.secondaryGun = true;
    // The flag is up for a single frame, as for one key press, and lowered again so that it cannot
    // act twice.
    t.frame();
    t.input->device.secondaryGun = false;
    EXPECT_FALSE(t.secondaryButton->activeSelf());
}

TEST(MobleInputController, TheJoystickIsDoubledAndSprintsPastNinetyPercent) {
    struct Case {
        float vertical;
        bool sprint;
    };
    // Sprinting depends on the size of the push, not its direction, so -0.95 counts too. The limit
    // itself is excluded: exactly 0.9 only walks.
    for (const Case& c : {Case{0.95f, true}, Case{-0.95f, true}, Case{0.9f, false}, Case{0.5f, false}}) {
        // The stick's area on a 1920×1080 canvas, its 200-wide background centred at (300, 300).
        ui_test::UiFixture ui;
        engine::GameObject& area = ui.element("Walker", {0, 0, 600, 600});
        auto& stick = area.addComponent<engine::ui::Joystick>();
        auto& background = *ui.element("Background", {200, 200, 200, 200}, &area).getComponent<engine::ui::RectTransform>();
        auto& handle = *ui.element("Handle", {0, 0, 0, 0}, &background.gameObject()).getComponent<engine::ui::RectTransform>();
        // With anchors and pivot in the middle, the handle's position is its offset from the
        // centre of the background.
        handle.anchorMin = handle.anchorMax = handle.pivot = {0.5f, 0.5f};
        handle.anchoredPosition = {0, 0};
        stick.background = &background;
        stick.handle = &handle;
        // A range of 100 makes a drag of 95 units read as 95 / 100 = 0.95, and without a dead zone
        // the reading is not altered.
        stick.handleRange = 100;
        stick.deadZone = 0;
        engine::GameObject& player = ui.runtime.createObject("Player");
        auto& in = player.addComponent<engine::kit::InputState>();
        auto& controller = ui.runtime.createObject("Controls").addComponent<MobleInputController>();
        controller.input.reset(&in);
        controller.walker.reset(&stick);
        ui.frame();
        ui.send(ui_test::PointerInput::touchDown(1, ui.at(300, 300)));
        ui.frame();
        ui.send(ui_test::PointerInput::touchMove(1, ui.at(300, 300 + 100 * c.vertical)));
        // Two frames, so that the controller has read the stick's new value whichever of the two
        // components is updated first.
        ui.frame();
        ui.frame();
        ASSERT_NEAR(stick.vertical(), c.vertical, 1e-3f);
        // Doubled on the way into the input state: 0.95 arrives as 1.9.
        EXPECT_NEAR(in.moveY, 2 * c.vertical, 2e-3f) << c.vertical;
        EXPECT_FLOAT_EQ(in.moveX, 0);
        EXPECT_EQ(in.sprintHold, c.sprint) << c.vertical;
    }
}

TEST(UI_LookInput, ADragOf30PixelsInAFrameIsAPointerValueOf3) {
    PlayerRig p;
    // Without smoothing the view turns by the full amount in the same frame, so yaw can be
    // compared exactly.
    p.look->smoothTime = 0;
    auto& area = p.runtime.createObject("Look Area").addComponent<UI_LookInput>();
    p.begin();
    ASSERT_EQ(area.PlayerAim.get(), p.look) << "found in the scene";

    engine::ui::PointerEventData data;
    data.pointerId = 1;
    data.position = {500, 400};
    area.onBeginDrag(data);
    p.frame();
    EXPECT_TRUE(p.look->lookAllowed);
    data.position = {530, 400};
    // The pointer value is a tenth of the pixels: 30 becomes 3, which is multiplied by the
    // sensitivity to give the yaw.
    data.delta = {30, 0};
    area.onDrag(data);
    p.frame();
    EXPECT_EQ(area.deltaOfPointer, Vec2(30, 0));
    EXPECT_NEAR(p.look->yaw(), 3 * p.look->sensitivity, 1e-4f);
    // No drag event arrives before this frame, so the old delta has to be dropped or the view
    // would go on turning under a still finger.
    p.frame();
    EXPECT_EQ(area.deltaOfPointer, Vec2(0, 0)) << "a resting finger passes nothing on";
    area.onEndDrag(data);
    p.frame();
    EXPECT_FALSE(p.look->lookAllowed);
}

TEST(UI_LookInput, WithoutALookSmootherTheAreaDoesNothing) {
    engine::Runtime runtime;
    auto& area = runtime.createObject("Look Area").addComponent<UI_LookInput>();
    runtime.frame(1.0f / 60);
    engine::ui::PointerEventData data;
    // With no player in the scene there is nothing to find, so the drag must pass without using
    // the empty reference.
    area.onBeginDrag(data);
    runtime.frame(1.0f / 60);
    EXPECT_FALSE(area.PlayerAim);
}

}  // namespace
