/*
 * Checks how mouse aiming joins input, UI, weapon and cursor: movement turns the body and pitches
 * the view, a held button fires, and an open dialog, stopped time or a press on a button holds
 * that back. Player builds a small scene, and its helpers mostly speak to Input directly, running
 * a frame for each change. Input and the UI event system are fed separately, so a test that needs
 * both to know of the pointer must tell both.
 */
#include <gtest/gtest.h>

#include <string>

#include <SDL.h>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInputEvents.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/MouseAim.h"
#include "platform/kit/WeaponRack.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

using engine::CursorLockMode;
using engine::Vec2;
using engine::kit::KitWeapon;
using engine::kit::MouseAim;

constexpr float kStep = 1.0f / 60;

// A table of its own keeps the numbers independent of the shipped one: with a scale of 0.1, ten
// points of mouse movement are one degree.
engine::InputBindings bindings() {
    std::string error;
    auto table = engine::InputBindings::parse(R"({ "actions": {
        "Fire1": { "positive": ["mouse:left"] },
        "Reload": { "positive": ["key:R"] },
        "Cancel": { "positive": ["key:Escape"] },
        "Mouse X": { "axes": [{ "source": "mouse:x", "scale": 0.1 }] },
        "Mouse Y": { "axes": [{ "source": "mouse:y", "scale": 0.1 }] } } })",
                                               "test bindings", error);
    // Throws because it runs in Player's initialiser list, where an ASSERT could not stop the
    // test.
    if (!table) throw std::runtime_error(error);
    return *table;
}

// A player with a camera, one weapon in its rack, a dialog and a button in the middle of a
// 1280×720 screen; the mouse starts in a corner, away from the button.
struct Player {
    // The runtime is declared ahead of the two references, so it exists when both systems are
    // installed in it.
    Player() : input(engine::Input::install(runtime, bindings())), events(engine::ui::EventSystem::install(runtime)) {
        events.setScreenSize(1280, 720);
        // Points and pixels are equal here, so test positions need no conversion.
        input.setWindowSize({1280, 720}, {1280, 720});

        engine::GameObject& canvas = runtime.createObject("Canvas");
        canvas.addComponent<engine::ui::Canvas>().referenceResolution = {1280, 720};
        engine::GameObject& button = runtime.createObject("Button", &canvas.transform());
        // 200 by 200 around the centre covers 540 to 740 across and 260 to 460 up, so 640, 360
        // hits it and 20, 20 does not.
        button.addComponent<engine::ui::RectTransform>().sizeDelta = {200, 200};
        button.addComponent<engine::ui::Image>();
        dialog = &runtime.createObject("Dialog", &canvas.transform());
        dialog->setActive(false);

        body = &runtime.createObject("Player");
        // Kept inactive until the view, rack and dialog are set, so that the aim component does
        // not start half wired.
        body->setActive(false);
        body->transform().setEulerAngles({0, 30, 0});
        engine::GameObject& eye = runtime.createObject("Eye", &body->transform());
        engine::GameObject& holder = runtime.createObject("Weapons", &eye.transform());
        auto& rack = holder.addComponent<engine::kit::WeaponRack>();
        engine::GameObject& gun = runtime.createObject("Gun", &holder.transform());
        weapon = &gun.addComponent<KitWeapon>();
        weapon->ammo = 20;
        // With no pause between shots, a held button fires once per frame, which lets tests count
        // shots in frames.
        weapon->fireInterval = 0;
        rack.weaponOrder.emplace_back(&gun);
        aim = &body->addComponent<MouseAim>();
        aim->view.reset(&eye);
        aim->rack.reset(&rack);
        aim->dialogs.emplace_back(dialog);
        aim->onCancel.addListener([this](const engine::Arg&) { ++cancels; });
        body->setActive(true);
        moveTo({20, 20});
        // This first frame lets the components start and lock the cursor before the test begins.
        frame();
    }

    void frame() { runtime.frame(kStep); }
    void moveTo(Vec2 at) {
        // Moves the pointer without any look distance, so placing it does not turn the view.
        input.mouseMoved(at, {0, 0});
        events.push(engine::ui::PointerInput::mouseMove(at));
    }
    // A mouse movement in window points, SDL's way: y grows downwards.
    void look(Vec2 delta) {
        // The position stays in the corner; only the distance matters for looking.
        input.mouseMoved({20, 20}, delta);
        frame();
    }
    void press(bool down) {
        // Reaches Input alone. The UI learns where the pointer is from an earlier moveTo.
        input.mouseButtonChanged(engine::MouseButton::Left, down);
        frame();
    }
    // Counts down from the ten rounds a new weapon has loaded, so it is valid only until a reload.
    int shots() const { return 10 - weapon->bulletsLeft; }

    engine::Runtime runtime;
    engine::Input& input;
    engine::ui::EventSystem& events;
    engine::GameObject* dialog = nullptr;
    engine::GameObject* body = nullptr;
    KitWeapon* weapon = nullptr;
    MouseAim* aim = nullptr;
    int cancels = 0;
};

TEST(MouseAim, TheMouseTurnsTheBodyAndPitchesTheViewWithinItsLimits) {
    Player p;
    EXPECT_FLOAT_EQ(p.aim->yaw(), 30) << "the look starts from the pose the level gave";
    // 100 points × 0.1 is 10 degrees, added to the starting 30.
    p.look({100, 0});
    EXPECT_NEAR(p.aim->yaw(), 40, 1e-4);
    EXPECT_NEAR(p.body->transform().eulerAngles().y, 40, 1e-3);

    p.look({0, 150});  // down
    EXPECT_NEAR(p.aim->pitch(), 15, 1e-4);
    EXPECT_NEAR(p.aim->view->transform().localEulerAngles().x, 15, 1e-3);
    // Would add 500 degrees, so it stops at 80; the movement up stops at -80 in the same way.
    p.look({0, 5000});
    EXPECT_FLOAT_EQ(p.aim->pitch(), 80);
    p.look({0, -20000});  // up, far past the limit
    EXPECT_FLOAT_EQ(p.aim->pitch(), -80);
    EXPECT_NEAR(p.aim->yaw(), 40, 1e-4) << "pitching leaves the heading alone";
}

TEST(MouseAim, TheCursorIsLockedOnlyWhileTheGameRunsWithoutADialog) {
    Player p;
    EXPECT_EQ(p.input.cursorLockMode(), CursorLockMode::Locked);
    EXPECT_FALSE(p.input.cursorVisible());

    p.dialog->setActive(true);
    // Large enough to turn the view by 30 degrees if the dialog did not hold it back.
    p.look({300, 300});
    EXPECT_EQ(p.input.cursorLockMode(), CursorLockMode::None);
    EXPECT_TRUE(p.input.cursorVisible());
    EXPECT_FLOAT_EQ(p.aim->yaw(), 30) << "the mouse works the dialog, not the view";

    p.dialog->setActive(false);
    // Stopped time frees the cursor just as a dialog does.
    p.runtime.setTimeScale(0);
    p.frame();
    EXPECT_EQ(p.input.cursorLockMode(), CursorLockMode::None);
    p.runtime.setTimeScale(1);
    p.frame();
    EXPECT_EQ(p.input.cursorLockMode(), CursorLockMode::Locked);

    // A player that goes away gives the pointer back.
    p.body->setActive(false);
    // No frame has run since the body was switched off, so switching it off must itself release
    // the cursor.
    EXPECT_EQ(p.input.cursorLockMode(), CursorLockMode::None);
    EXPECT_TRUE(p.input.cursorVisible());
}

TEST(MouseAim, FireHeldShootsUnlessTheGameStandsStillOrThePressBelongsToTheUi) {
    struct Case {
        const char* what;
        bool onButton, dialog, paused;
        int shots;
    };
    // The press runs one frame and two more follow with the button held, hence three shots in the
    // open view.
    for (const Case c : {Case{"open view", false, false, false, 3}, Case{"on a button", true, false, false, 0},
                         Case{"dialog up", false, true, false, 0}, Case{"paused", false, false, true, 0}}) {
        Player p;
        // Moved before the press, so the UI knows what lies under the pointer when the button goes
        // down.
        if (c.onButton) p.moveTo({640, 360});
        p.dialog->setActive(c.dialog);
        p.runtime.setTimeScale(c.paused ? 0.0f : 1.0f);
        p.press(true);
        p.frame();
        p.frame();
        EXPECT_EQ(p.shots(), c.shots) << c.what;
        p.press(false);
        p.frame();
        EXPECT_EQ(p.shots(), c.shots) << c.what << ": nothing after the release";
    }
}

// With the pointer captured for looking no movement says where the pointer is; the press itself
// does, and a press on a HUD button is the button's, in the game as in the UI.
TEST(MouseAim, ACapturedPressOnAButtonFiresNothing) {
    for (const bool onButton : {true, false}) {
        Player p;
        ASSERT_EQ(p.input.cursorLockMode(), CursorLockMode::Locked);
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        // The last known pointer position is still the corner, so only the coordinates in the
        // press itself can place it on the button.
        e.button.x = onButton ? 640 : 20;
        e.button.y = onButton ? 360 : 700;
        engine::applySdlEvent(p.input, e);
        // Both systems get the same press before the frame, since the aim has to learn in that
        // frame whether the UI claims it.
        p.events.push(engine::ui::PointerInput::mouseDown({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
        p.frame();
        EXPECT_EQ(p.shots(), onButton ? 0 : 1) << (onButton ? "on the button" : "in the open");
    }
}

TEST(MouseAim, TheClickThatClosesADialogFiresNothingUntilItIsReleased) {
    Player p;
    p.dialog->setActive(true);
    // Runs a frame while the dialog is still up, so the press begins under the dialog.
    p.press(true);
    p.dialog->setActive(false);
    // The button is still held and the dialog is gone, but the old press must not turn into fire.
    p.frame();
    p.frame();
    EXPECT_EQ(p.shots(), 0);
    p.press(false);
    // A fresh press after the release fires again, one round for its one frame.
    p.press(true);
    EXPECT_EQ(p.shots(), 1);
}

TEST(MouseAim, ReloadAndCancelGoToTheWeaponAndTheScene) {
    Player p;
    p.press(true);
    p.press(false);
    // One round is gone before the reload is asked for, so the magazine is not full.
    ASSERT_EQ(p.weapon->bulletsLeft, 9);
    p.input.keyChanged(engine::Key::R, true);
    p.frame();
    EXPECT_TRUE(p.weapon->isReloading());

    p.input.keyChanged(engine::Key::Escape, true);
    p.frame();
    EXPECT_EQ(p.cancels, 1);
    // Escape is still down in this frame, so a check for held instead of newly pressed would
    // cancel twice.
    p.frame();
    EXPECT_EQ(p.cancels, 1) << "once per press";
}

}  // namespace
