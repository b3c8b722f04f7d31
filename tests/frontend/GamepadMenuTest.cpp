#include <gtest/gtest.h>

#include <string>

#include "core/PrefsManager.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "frontend/MenuFixture.h"
#include "level/LevelsController.h"
#include "platform/input/Input.h"
#include "platform/input/InputCodes.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Selectable.h"

using engine::PadButton;
using frontend_test::MenuFixture;

// The shipped menu worked with a gamepad only: the d-pad moves focus, A presses, B backs out.
namespace {

const std::string menu = "Canvas/Body/Main Menu/";
const std::string armoury = "Canvas/Body/Armoury/Body/";

void focusOn(MenuFixture& f, const std::string& path) {
    auto* s = f.object(path)->getComponent<engine::ui::Selectable>();
    ASSERT_TRUE(s && f.runtime().services().get<engine::ui::FocusNavigator>().select(*s)) << path;
}

// Moves until focus is on `path` along the given presses; each press at a person's pace.
void press(MenuFixture& f, std::initializer_list<PadButton> buttons) {
    for (PadButton b : buttons) f.pressPad(b);
}

TEST(GamepadMenu, FocusShowsOnTheFirstPressAtPlayAndNotBefore) {
    MenuFixture f;
    f.start();
    f.seconds(1);
    EXPECT_EQ(f.focused(), "") << "no ring until a pad is used";
    f.pressPad(PadButton::DpadDown);
    EXPECT_EQ(f.focused(), menu + "Play") << "the first press shows focus where it starts";
    f.pressPad(PadButton::DpadDown);
    EXPECT_EQ(f.focused(), menu + "Settings");
    f.tap(menu + "Rate Us");
    f.pressKey(engine::Key::Escape);
    EXPECT_EQ(f.focused(), "") << "touching the screen hides the ring";
}

TEST(GamepadMenu, TheDpadMovesFocusToTheNeighbourThatWay) {
    struct Case {
        const char* from;
        PadButton press;
        const char* to;
    };
    const Case cases[] = {
        {"Play", PadButton::DpadDown, "Settings"},
        {"Play", PadButton::DpadUp, "Play"},
        {"Settings", PadButton::DpadUp, "Play"},
        {"Settings", PadButton::DpadDown, "Quit"},
        {"Quit", PadButton::DpadUp, "Settings"},
        {"Quit", PadButton::DpadDown, "More Games"},
        {"More Games", PadButton::DpadUp, "Quit"},
        {"More Games", PadButton::DpadLeft, "Rate Us"},
        {"More Games", PadButton::DpadRight, "Privacy"},
        {"Rate Us", PadButton::DpadRight, "More Games"},
        {"Rate Us", PadButton::DpadUp, "Quit"},
        {"Rate Us", PadButton::DpadLeft, "Rate Us"},
        {"Privacy", PadButton::DpadLeft, "More Games"},
        {"Privacy", PadButton::DpadUp, "Quit"},
        {"Privacy", PadButton::DpadRight, "../Menu Extras/Firing Range"},
        {"../Menu Extras/Firing Range", PadButton::DpadLeft, "Privacy"},
        {"../Menu Extras/Firing Range", PadButton::DpadUp, "../Top Bar/Cash/Free Cash"},
        {"../Top Bar/Cash/Free Cash", PadButton::DpadDown, "../Menu Extras/Firing Range"},
    };
    MenuFixture f;
    f.start();
    const auto path = [](const std::string& name) {
        return name.rfind("../", 0) == 0 ? "Canvas/Body/" + name.substr(3) : menu + name;
    };
    for (const Case& c : cases) {
        focusOn(f, path(c.from));
        f.pressPad(c.press);
        EXPECT_EQ(f.focused(), path(c.to)) << "from " << c.from;
    }
}

// A purchase by pad: the confirmation starts on No, so a stray A buys nothing; B backs out and
// focus returns to the Buy button; Left then A buys.
TEST(GamepadMenu, APurchaseIsConfirmedAndCancelledWithThePad) {
    MenuFixture f;
    f.start();
    PrefsManager::setTotalCash(2500 - 5000);
    f.pressPad(PadButton::DpadDown);
    f.pressPad(PadButton::A);
    ASSERT_TRUE(f.shown("Canvas/Body/Armoury")) << f.focused();
    focusOn(f, armoury + "Primary/List/Choose 1");
    f.pressPad(PadButton::DpadUp);
    ASSERT_EQ(f.focused(), armoury + "Primary/List/Choose 0");
    f.pressPad(PadButton::A);
    EXPECT_EQ(PrefsManager::getSelectedGun(), 0);
    f.pressPad(PadButton::DpadRight);
    EXPECT_EQ(f.focused(), armoury + "Primary/Entry 0/Buy") << "across from the list: the entry it shows";
    f.pressPad(PadButton::A);
    ASSERT_TRUE(f.shown("Canvas/Body/Armoury/Buy Primary"));
    f.pressPad(PadButton::DpadDown);
    EXPECT_EQ(f.focused(), "Canvas/Body/Armoury/Buy Primary/Panel/No") << "only the popup's buttons take focus";
    f.pressPad(PadButton::DpadUp);
    EXPECT_EQ(f.focused(), "Canvas/Body/Armoury/Buy Primary/Panel/No") << "the list behind the popup is out of reach";

    f.pressPad(PadButton::B);
    EXPECT_FALSE(f.shown("Canvas/Body/Armoury/Buy Primary"));
    EXPECT_EQ(PrefsManager::getGunStatus(0), "");
    EXPECT_EQ(f.focused(), armoury + "Primary/Entry 0/Buy") << "focus goes back where the popup came from";

    f.pressPad(PadButton::A);
    f.pressPad(PadButton::DpadLeft);
    EXPECT_EQ(f.focused(), "Canvas/Body/Armoury/Buy Primary/Panel/Yes");
    f.pressPad(PadButton::A);
    EXPECT_FALSE(f.shown("Canvas/Body/Armoury/Buy Primary"));
    EXPECT_EQ(PrefsManager::getGunStatus(0), PrefsManager::unLocked);
    EXPECT_EQ(PrefsManager::getTotalCash(), 0);
}

TEST(GamepadMenu, SettingsSlidersStepWithLeftAndRightAndBClosesTheDialog) {
    MenuFixture f;
    f.start();
    focusOn(f, menu + "Settings");
    f.pressPad(PadButton::A);
    ASSERT_TRUE(f.shown("Canvas/Settings Dialog"));
    const std::string slider = "Canvas/Settings Dialog/Panel/Sensitivity/Slider";
    focusOn(f, slider);
    const float before = engine::Prefs::store().getFloat("Sensitivity", 0.5f);
    f.pressPad(PadButton::DpadRight);
    EXPECT_NEAR(engine::Prefs::store().getFloat("Sensitivity", 0.5f), before + 0.1f, 1e-4f);
    EXPECT_EQ(f.focused(), slider) << "left and right work the slider, not the focus";
    f.pressPad(PadButton::B);
    EXPECT_FALSE(f.shown("Canvas/Settings Dialog"));
    EXPECT_EQ(f.focused(), menu + "Settings");
}

// The whole way into a level with nothing but the pad, at a person's pace.
TEST(GamepadMenu, MenuToArmouryToLevelListToALevelByPadOnly) {
    MenuFixture f;
    f.start();
    f.seconds(1);
    press(f, {PadButton::DpadDown, PadButton::A});
    ASSERT_TRUE(f.shown("Canvas/Body/Armoury"));
    // Down the list to its foot, then across to the deploy button of the weapon in hand.
    for (int i = 0; i < 6; ++i) f.pressPad(PadButton::DpadDown);
    f.pressPad(PadButton::DpadRight);
    ASSERT_EQ(f.focused().rfind("/Next"), f.focused().size() - 5) << f.focused();
    f.pressPad(PadButton::A);
    ASSERT_TRUE(f.shown("Canvas/Body/Level Selection"));
    EXPECT_EQ(f.focused(), "Canvas/Body/Level Selection/Level 1") << "the open level, not the locked ones";
    f.pressPad(PadButton::DpadUp);
    EXPECT_EQ(f.focused(), "Canvas/Body/Level Selection/Back");
    f.pressPad(PadButton::DpadDown);
    ASSERT_EQ(f.focused(), "Canvas/Body/Level Selection/Level 1");
    f.pressPad(PadButton::A);
    f.seconds(2);
    ASSERT_EQ(f.activeSceneName(), "Gameplay");
    EXPECT_EQ(PrefsManager::getCurrentLevel(), 0);
    // The briefing's START by pad too.
    f.pressPad(PadButton::A);
    f.pressPad(PadButton::A);
    EXPECT_FALSE(f.shown("HUD/StartDialog")) << f.focused();
}

// In the level the pad's buttons are the game's until a dialog is up: Start pauses, B then
// resumes (the pause dialog's Back), A presses the focused button of the completion dialog, and
// the menu it leads back to shows the level done.
TEST(GamepadMenu, TheLevelsDialogsWorkWithThePadAndTheMenuShowsTheResult) {
    MenuFixture f;
    f.start();
    PrefsManager::setCurrentLevel(0);
    f.runtime().scenes().loadSceneNow("Gameplay");
    f.seconds(1);
    f.pressPad(PadButton::A);
    EXPECT_EQ(f.focused(), "HUD/StartDialog/Panel/Start");
    f.pressPad(PadButton::A);
    ASSERT_FALSE(f.shown("HUD/StartDialog"));
    f.seconds(2);
    f.pressPad(PadButton::DpadDown);
    EXPECT_EQ(f.focused(), "") << "in play the d-pad is the game's";
    f.pressPad(PadButton::B);
    EXPECT_FALSE(f.shown("HUD/PauseDialog")) << "B alone does not pause, it crouches";

    f.pressPad(PadButton::Start);
    ASSERT_TRUE(f.shown("HUD/PauseDialog"));
    EXPECT_EQ(f.focused(), "HUD/PauseDialog/Panel/Resume") << "a player on the pad sees focus at once";
    f.pressPad(PadButton::B);
    EXPECT_FALSE(f.shown("HUD/PauseDialog"));
    EXPECT_EQ(f.runtime().time().timeScale(), 1);

    f.winLevel();
    ASSERT_TRUE(LevelsController::isLevelComplete);
    f.seconds(3);
    ASSERT_TRUE(f.shown("HUD/CompleteDialog"));
    const int stars = PrefsManager::getLevelsStars(0);
    EXPECT_EQ(f.focused(), "HUD/CompleteDialog/Panel/Next");
    f.pressPad(PadButton::A);
    f.seconds(2);
    ASSERT_EQ(f.activeSceneName(), "Main");
    EXPECT_EQ(f.focused(), menu + "Play") << "the pad is still in hand: focus shows on the menu at once";
    f.pressPad(PadButton::A);
    for (int i = 0; i < 6; ++i) f.pressPad(PadButton::DpadDown);
    f.pressPad(PadButton::DpadRight);
    f.pressPad(PadButton::A);
    ASSERT_TRUE(f.shown("Canvas/Body/Level Selection"));
    int shownStars = 0;
    for (int s = 1; s <= 3; ++s) shownStars += f.shown("Canvas/Body/Level Selection/Level 1/Stars/Star " + std::to_string(s));
    EXPECT_EQ(shownStars, stars);
    EXPECT_TRUE(f.object("Canvas/Body/Level Selection/Level 2")->getComponent<engine::ui::Selectable>()->isInteractable());
    EXPECT_EQ(f.focused(), "Canvas/Body/Level Selection/Level 2") << "the next level is open and takes focus";
}

// The briefing closed by hand, then the level played on the pad: the pad is in hand again, so
// each dialog that comes up shows focus at once and its first A presses the focused button,
// though the pointer is warped each time a dialog frees it or play captures it.
TEST(GamepadMenu, ADialogThatComesUpWhileThePadIsInUseTakesTheFirstA) {
    MenuFixture f;
    f.warpPointerOnCapture();
    f.start();
    PrefsManager::setCurrentLevel(0);
    f.runtime().scenes().loadSceneNow("Gameplay");
    f.seconds(1);
    f.tap("HUD/StartDialog/Panel/Start");
    ASSERT_FALSE(f.shown("HUD/StartDialog"));
    auto& input = f.runtime().services().get<engine::Input>();
    input.padAxisChanged(0, engine::PadAxis::RightX, 0.6f);  // looking round with the stick
    f.seconds(0.5f);
    input.padAxisChanged(0, engine::PadAxis::RightX, 0);
    f.seconds(1);

    f.pressPad(PadButton::Start);
    ASSERT_TRUE(f.shown("HUD/PauseDialog"));
    EXPECT_EQ(f.focused(), "HUD/PauseDialog/Panel/Resume");
    f.pressPad(PadButton::A);
    EXPECT_FALSE(f.shown("HUD/PauseDialog")) << "the first A resumes";

    f.winLevel();
    f.seconds(3);
    ASSERT_TRUE(f.shown("HUD/CompleteDialog"));
    EXPECT_EQ(f.focused(), "HUD/CompleteDialog/Panel/Next");
    f.pressPad(PadButton::A);
    f.seconds(2);
    EXPECT_EQ(f.activeSceneName(), "Main") << "the first A goes on";
}

}  // namespace
