#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/GameObject.h"
#include "level/LevelTargets.h"
#include "level/LevelsController.h"
#include "level/PlayerAim.h"
#include "level/ShippedLevel.h"
#include "level/UIController.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/player/DeviceInput.h"
#include "platform/kit/WeaponRack.h"
#include "platform/physics/Collider.h"
#include "props/destruction.h"

using level_test::PlayerAim;
using level_test::centreOf;
using level_test::ShippedLevel;

// The dialogs of the shipped gameplay scene as a player works them: Esc (the phone's Back)
// and the CONTINUE button of the failure dialog.
namespace {

constexpr engine::Key kEsc = engine::Key::Escape;

TEST(ShippedDialogs, EscOpensThePauseMenuAndClosesTheDialogOnTop) {
    ShippedLevel s(0);
    level_test::GameplayFixture& f = s.f;
    s.tap(kEsc);
    EXPECT_TRUE(f.shown("HUD/StartDialog")) << "only START ends the briefing";
    EXPECT_FALSE(f.shown("HUD/PauseDialog"));
    s.start();
    f.seconds(1);

    s.tap(kEsc);
    EXPECT_TRUE(f.shown("HUD/PauseDialog"));
    f.seconds(1.5f);
    EXPECT_EQ(f.timeScale(), 0);
    const int stopped = f.controller().levelsTime;
    s.tap(kEsc);
    EXPECT_FALSE(f.shown("HUD/PauseDialog"));
    EXPECT_EQ(f.timeScale(), 1);
    f.seconds(3);
    EXPECT_EQ(f.controller().levelsTime, stopped - 3) << "the countdown runs again";
    EXPECT_FALSE(f.shown("HUD/PauseDialog")) << "the Esc that closed it did not open it again";

    // Closed within the second, the menu's pause never comes.
    s.tap(kEsc);
    f.seconds(0.3f);
    s.tap(kEsc);
    f.seconds(2);
    EXPECT_FALSE(f.shown("HUD/PauseDialog"));
    EXPECT_EQ(f.timeScale(), 1);

    f.press("HUD/Items");
    f.frames(1);
    EXPECT_TRUE(f.shown("HUD/ItemsDialog"));
    f.seconds(1.5f);
    s.tap(kEsc);
    EXPECT_FALSE(f.shown("HUD/ItemsDialog"));
    EXPECT_FALSE(f.shown("HUD/PauseDialog"));
    EXPECT_EQ(f.timeScale(), 1);
}

// The countdown runs out, CONTINUE restarts it, and the level plays on to its end: the time
// scale is back at 1, the mouse aims and fires, and the star thresholds met a second time
// take nothing more.
TEST(ShippedDialogs, AContinueAfterTheTimeRanOutPlaysOnToTheEnd) {
    ShippedLevel s(0);
    level_test::GameplayFixture& f = s.f;
    LevelsController& c = f.controller();
    s.start();
    f.seconds(93);
    ASSERT_TRUE(f.shown("HUD/GameOverDialog"));
    EXPECT_EQ(f.text("HUD/GameOverDialog/Panel/Reason"), "You Need To Be More Fast");
    EXPECT_EQ(f.timeScale(), 0);
    EXPECT_EQ(c.levelsStar, 1);

    f.press("HUD/GameOverDialog/Panel/Continue");
    f.frames(1);
    EXPECT_FALSE(f.shown("HUD/GameOverDialog"));
    EXPECT_EQ(f.timeScale(), 1);
    EXPECT_FALSE(f.object("Controls")->getComponent<engine::kit::DeviceInput>()->interfaceOpen());
    f.seconds(70);  // past both thresholds again
    EXPECT_FALSE(LevelsController::isGameOver) << f.text("HUD/GameOverDialog/Panel/Reason");
    EXPECT_EQ(c.levelsStar, 1);

    PlayerAim hands(f, s.input, s.events, ShippedLevel::screenWidth, ShippedLevel::screenHeight);
    c.player->currentWeapon()->spread = 0;
    for (int guard = 0; guard < 40 && !LevelsController::isLevelComplete; ++guard) {
        const auto targets = s.liveTargets();
        if (targets.empty()) {
            f.frames(1);
            continue;
        }
        engine::GameObject& target = *targets.front();
        ASSERT_TRUE(hands.shootAt([&] { return centreOf(target); })) << target.name();
        EXPECT_TRUE(target.getComponent<destruction>()->isBroken()) << target.name();
    }
    EXPECT_TRUE(LevelsController::isLevelComplete);
    f.seconds(2);
    EXPECT_TRUE(f.shown("HUD/CompleteDialog"));
    EXPECT_FALSE(f.shown("HUD/GameOverDialog"));
}

}  // namespace
