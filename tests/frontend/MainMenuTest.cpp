#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/PrefsManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "frontend/MenuFixture.h"
#include "frontend/RateUS_Popup.h"
#include "level/Level.h"
#include "level/LevelsController.h"
#include "level/UIController.h"
#include "platform/app/Application.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/WeaponRack.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "platform/input/InputCodes.h"

using frontend_test::MenuFixture;

// The shipped main menu (data/scenes/Main.json), tapped through as a player would.
namespace {

// Prefixes end in a slash because a child name is appended to them; cash is a complete path and is
// used as it stands.
const std::string menu = "Canvas/Body/Main Menu/";
const std::string cash = "Canvas/Body/Top Bar/Cash/Amount";
const std::string armoury = "Canvas/Body/Armoury/Body/";
const std::string levels = "Canvas/Body/Level Selection/";

std::string primaryEntry(int id) { return armoury + "Primary/Entry " + std::to_string(id); }
std::string secondaryEntry(int id) { return armoury + "Secondary/Entry " + std::to_string(id); }
// Saved data counts levels from 0 and the cards from 1, so card(0) is the object "Level 1".
std::string card(int level) { return levels + "Level " + std::to_string(level + 1); }

// shown() throws for a missing object, so the card needs all three star objects even when none of
// them is lit.
int starsShown(MenuFixture& f, int level) {
    int n = 0;
    for (int s = 1; s <= 3; ++s) n += f.shown(card(level) + "/Stars/Star " + std::to_string(s));
    return n;
}

// The path must lead to an object that carries a Button.
bool interactable(MenuFixture& f, const std::string& path) {
    return f.object(path)->getComponent<engine::ui::Button>()->isInteractable();
}

TEST(MainMenu, AFreshInstallStartsWithTheGrantAndOnlyTheFirstLevelOpen) {
    MenuFixture f;
    f.start();
    EXPECT_TRUE(f.shown("Canvas/Body/Main Menu"));
    EXPECT_FALSE(f.shown("Canvas/Body/Armoury"));
    EXPECT_EQ(f.text(cash), "5000");

    f.tap(menu + "Play");
    EXPECT_FALSE(f.shown("Canvas/Body/Main Menu"));
    EXPECT_EQ(f.text("Canvas/Body/Top Bar/Header"), "GUN SELECTION");
    // The armoury opens on the starting weapons, owned: nothing to buy, the primary deploys.
    EXPECT_TRUE(f.shown(primaryEntry(1)));
    EXPECT_EQ(f.text(primaryEntry(1) + "/Name"), "SPRINGFIELD");
    EXPECT_FALSE(f.shown(primaryEntry(1) + "/Buy"));
    EXPECT_TRUE(f.shown(primaryEntry(1) + "/Next"));
    EXPECT_TRUE(f.shown("Main Camera/Guns 3D/Primary Models/Springfield"));
    EXPECT_EQ(PrefsManager::getGunStatus(1), PrefsManager::unLocked);
    EXPECT_EQ(PrefsManager::getSecondaryStatus(0), PrefsManager::unLocked);
    EXPECT_EQ(PrefsManager::getSelectedGun(), 1);
    EXPECT_EQ(PrefsManager::getSelectedSecondary(), 0);

    f.tap(primaryEntry(1) + "/Next");
    EXPECT_TRUE(f.shown("Canvas/Body/Level Selection"));
    EXPECT_FALSE(f.shown("Main Camera/Guns 3D"));
    EXPECT_EQ(f.text("Canvas/Body/Top Bar/Header"), "LEVEL SELECTION");
    EXPECT_TRUE(interactable(f, card(0)));
    EXPECT_EQ(f.text(card(0) + "/Number"), "1");
    // Dashes stand in for the best time of a level that has none yet.
    EXPECT_EQ(f.text(card(0) + "/Time Box/Time"), "--:--");
    EXPECT_EQ(starsShown(f, 0), 0);
    for (int level : {1, 2}) {
        EXPECT_FALSE(interactable(f, card(level))) << level;
        EXPECT_TRUE(f.shown(card(level) + "/Face/Lock")) << level;
        EXPECT_FALSE(f.shown(card(level) + "/Number")) << level;
    }
    // A locked level does not start however it is tapped.
    f.tap(card(1));
    EXPECT_TRUE(f.shown("Canvas/Body/Level Selection"));
    // The index would be 1 had the tap on the locked card been accepted; the list still being
    // visible would not by itself rule out that it was stored.
    EXPECT_EQ(PrefsManager::getCurrentLevel(), 0);
}

TEST(MainMenu, TheGrantIsPaidOnceButAnyOtherMarkerCountsAsAFirstRun) {
    MenuFixture f;
    f.start();
    // Loading the scene again stands for a later visit: the grant hangs on the saved marker, so
    // the balance stays at 5000.
    f.runtime().scenes().loadSceneNow("Main");
    f.frames(2);
    EXPECT_EQ(PrefsManager::getTotalCash(), 5000);
    EXPECT_EQ(f.text(cash), "5000");

    // The marker is compared exactly. Lower-case "no" is not the "No" the menu writes, so the
    // grant is paid again, 5000 + 5000 = 10000, and the marker is put back to "No".
    PrefsManager::setFirstTimePlay("no");
    f.runtime().scenes().loadSceneNow("Main");
    f.frames(2);
    EXPECT_EQ(PrefsManager::getTotalCash(), 10000);
    EXPECT_EQ(PrefsManager::getFirstTimePlay(), "No");
}

TEST(Armoury, ExactlyEnoughCashBuysALockedWeaponWhichIsThenTheOneInHand) {
    MenuFixture f;
    f.start();
    // setTotalCash adds its argument to the balance instead of replacing it: 5000 + (2500 - 5000)
    // = 2500, which is exactly the price of weapon 0.
    PrefsManager::setTotalCash(2500 - 5000);
    f.tap(menu + "Play");
    f.tap(armoury + "Primary/List/Choose 0");
    EXPECT_EQ(PrefsManager::getSelectedGun(), 0) << "viewing a weapon selects it";
    EXPECT_TRUE(f.shown("Main Camera/Guns 3D/Primary Models/Kar 98"));
    EXPECT_FALSE(f.shown("Main Camera/Guns 3D/Primary Models/Springfield"));
    EXPECT_EQ(f.text(primaryEntry(0) + "/Price/Amount"), "2500");
    EXPECT_FALSE(f.shown(primaryEntry(0) + "/Next")) << "a locked weapon cannot be deployed";

    f.tap(primaryEntry(0) + "/Buy");
    ASSERT_TRUE(f.shown("Canvas/Body/Armoury/Buy Primary"));
    // The list behind the popup does not react.
    f.tap(armoury + "Primary/List/Choose 2");
    // Had the tap passed through the popup, the selection would now be 2 and the purchase below
    // could go to another weapon.
    EXPECT_EQ(PrefsManager::getSelectedGun(), 0);
    f.tap("Canvas/Body/Armoury/Buy Primary/Panel/Yes");
    EXPECT_FALSE(f.shown("Canvas/Body/Armoury/Buy Primary"));
    // 2500 - 2500 = 0, so a balance equal to the price is enough.
    EXPECT_EQ(PrefsManager::getTotalCash(), 0);
    EXPECT_EQ(f.text(cash), "0");
    EXPECT_EQ(PrefsManager::getGunStatus(0), PrefsManager::unLocked);
    EXPECT_FALSE(f.shown(primaryEntry(0) + "/Buy"));

    // Deploy it: the gameplay scene arms the bought weapon.
    f.tap(primaryEntry(0) + "/Next");
    f.tap(card(0));
    f.seconds(1);
    ASSERT_EQ(f.activeSceneName(), "Gameplay");
    auto* controller = f.runtime().findObjectOfType<LevelsController>(true);
    ASSERT_NE(controller, nullptr);
    // The rack index is the same number as the saved gun id, so selection 0 puts weapon 0 in hand.
    EXPECT_EQ(controller->player->currentWeaponIndex(), 0);
    EXPECT_EQ(controller->player->currentWeapon()->bulletsToReload, 5);
}

TEST(Armoury, TooLittleCashBuysNoGrenadeAndEnoughBuysOneAPress) {
    MenuFixture f;
    f.start();
    // Leaves 5000 + 249 - 5000 = 249, one short of the 250 a grenade costs.
    PrefsManager::setTotalCash(249 - 5000);
    f.tap(menu + "Play");
    f.tap(armoury + "Grenades Tab");
    EXPECT_EQ(f.text(armoury + "Grenades/Card/Owned"), "3");
    f.tap(armoury + "Grenades/Card/Buy");
    EXPECT_TRUE(f.shown("Canvas/Body/Armoury/Not Enough Cash"));
    EXPECT_EQ(PrefsManager::getGrenadesAmount(), 3);
    EXPECT_EQ(PrefsManager::getTotalCash(), 249);
    f.tap("Canvas/Body/Armoury/Not Enough Cash/Panel/Ok");
    EXPECT_FALSE(f.shown("Canvas/Body/Armoury/Not Enough Cash"));

    // Added to the 249 still there this makes 500, which pays for two grenades at 250. Each press
    // buys one without a confirmation, so 3 owned become 5 and nothing is left.
    PrefsManager::setTotalCash(251);
    f.tap(armoury + "Grenades/Card/Buy");
    f.tap(armoury + "Grenades/Card/Buy");
    EXPECT_EQ(PrefsManager::getGrenadesAmount(), 5);
    EXPECT_EQ(PrefsManager::getTotalCash(), 0);
    EXPECT_EQ(f.text(armoury + "Grenades/Card/Owned"), "5");
    EXPECT_FALSE(f.shown("Canvas/Body/Armoury/Not Enough Cash"));
}

TEST(Armoury, ALockedSecondaryLeftSelectedIsReplacedByTheFirstWhenMovingOn) {
    MenuFixture f;
    f.start();
    f.tap(menu + "Play");
    f.tap(armoury + "Secondary Tab");
    f.tap(armoury + "Secondary/List/Choose 1");
    // Viewing stores the choice even for a weapon that is not owned, which is the state the rest
    // of this test needs.
    EXPECT_EQ(PrefsManager::getSelectedSecondary(), 1);
    EXPECT_TRUE(f.shown(secondaryEntry(1) + "/Buy"));
    EXPECT_TRUE(f.shown("Main Camera/Guns 3D/Secondary Models/Machine Pistol"));
    EXPECT_FALSE(f.shown("Main Camera/Guns 3D/Primary Models"));

    f.tap(armoury + "Primary Tab");
    // Moving on is the point where an unowned sidearm is put back: the secondary goes from 1 to 0,
    // while the owned primary stays at 1. Without that step a level could be entered with a weapon
    // the player never bought.
    f.tap(primaryEntry(1) + "/Next");
    EXPECT_EQ(PrefsManager::getSelectedSecondary(), 0);
    EXPECT_EQ(PrefsManager::getSelectedGun(), 1);

    // Back from the level list lands on the main menu; the armoury shows the same weapons again.
    f.tap(levels + "Back");
    EXPECT_TRUE(f.shown("Canvas/Body/Main Menu"));
    EXPECT_FALSE(f.shown("Canvas/Body/Top Bar/Header"));
    f.tap(menu + "Play");
    EXPECT_TRUE(f.shown(primaryEntry(1)));
}

TEST(LevelList, ALevelButtonStoresItsIndexAndLoadsThatLevelBehindTheLoadingPanel) {
    MenuFixture f;
    f.start();
    // Stored before the level list is opened, so the card is already unlocked when it comes into
    // view.
    PrefsManager::setCurrentLevelStatus(1, PrefsManager::unLocked);
    f.tap(menu + "Play");
    f.tap(primaryEntry(1) + "/Next");
    EXPECT_TRUE(interactable(f, card(1)));
    EXPECT_EQ(f.text(card(1) + "/Number"), "2");

    f.tap(card(1));
    EXPECT_EQ(PrefsManager::getCurrentLevel(), 1);
    const auto events = f.events();
    // The event carries the zero-based index, so the card labelled 2 reports level_1_started.
    EXPECT_NE(std::find(events.begin(), events.end(), "level_1_started"), events.end());
    f.frames(3);
    ASSERT_EQ(f.activeSceneName(), "Gameplay");
    auto* controller = f.runtime().findObjectOfType<LevelsController>(true);
    ASSERT_NE(controller, nullptr);
    // Gameplay level objects are numbered from 0 as well: "Level 1" here is the second level, the
    // one whose menu card is named "Level 2".
    EXPECT_EQ(controller->currentLevel->gameObject().name(), "Level 1");
}

// Plays the first level to its end from the menu, as its targets would report, and comes back
// through the completion dialog's next button.
TEST(LevelList, ACompletedLevelShowsItsTimeAndStarsOnReturnAndTheNextLevelIsOpen) {
    MenuFixture f;
    f.start();
    f.tap(menu + "Play");
    f.tap(primaryEntry(1) + "/Next");
    f.tap(card(0));
    f.frames(3);
    ASSERT_EQ(f.activeSceneName(), "Gameplay");
    f.seconds(1);
    f.object("HUD/StartDialog/Panel/Start")->getComponent<engine::ui::Button>()->press();
    f.seconds(5);
    f.winLevel();
    ASSERT_TRUE(LevelsController::isLevelComplete);
    f.seconds(3);
    const int stars = PrefsManager::getLevelsStars(0);
    const int best = PrefsManager::getLevelBestTime(0);
    ASSERT_GT(stars, 0);
    f.object("HUD/CompleteDialog/Panel/Next")->getComponent<engine::ui::Button>()->press();
    f.seconds(2);
    ASSERT_EQ(f.activeSceneName(), "Main");
    EXPECT_TRUE(f.shown("Canvas/Body/Main Menu")) << "a player back from a level lands on the menu";

    f.tap(menu + "Play");
    f.tap(primaryEntry(1) + "/Next");
    EXPECT_EQ(f.text(card(0) + "/Time Box/Time"), std::to_string(best) + " sec");
    EXPECT_EQ(starsShown(f, 0), stars);
    EXPECT_TRUE(interactable(f, card(1)));
    EXPECT_EQ(f.text(card(1) + "/Time Box/Time"), "--:--");
    EXPECT_FALSE(interactable(f, card(2)));
}

TEST(MainMenu, TheUpdatePromptComesWhenTheStoredStoreVersionDiffers) {
    struct Case {
        const char* stored;  // nullptr: nothing saved
        bool prompt;
    };
    // Kept as a named string because the case below stores only a pointer to its characters.
    const std::string own(engine::Application::buildVersion());
    // Both 0.0.1 and 999.0 prompt, so the test is for a difference and not for a newer version.
    // Nothing saved and an empty text both count as no known store version and stay quiet.
    for (const Case c : {Case{nullptr, false}, Case{"", false}, Case{own.c_str(), false}, Case{"0.0.1", true},
                         Case{"999.0", true}}) {
        MenuFixture f;
        // Saved before start() so that the value is in place when the menu loads.
        if (c.stored) engine::Prefs::store().setString("Version", c.stored);
        f.start();
        EXPECT_EQ(f.shown("Update Prompt/Prompt"), c.prompt) << (c.stored ? c.stored : "(none)");
        if (!c.prompt) continue;
        f.tap("Update Prompt/Prompt/Panel/Update");
        EXPECT_EQ(f.application().lastOpenedURL(),
                  "https://apps.steadyaim.example/store/apps/details?id=com.steadyaim.game");
        EXPECT_TRUE(f.shown("Update Prompt/Prompt")) << "the prompt stays while the store is open";
        f.tap("Update Prompt/Prompt/Panel/Later");
        f.frames(1);
        // object() returns null for a path that leads nowhere, while shown() would throw once the
        // prompt is gone.
        EXPECT_EQ(f.object("Update Prompt"), nullptr) << "a dismissed prompt removes itself";
    }
}

TEST(MainMenu, OneRateUsPromptServesEveryVisitAndKeepsCounting) {
    MenuFixture f;
    f.start();
    ASSERT_NE(RateUS_Popup::instance.get(), nullptr);
    // The address is kept to prove identity: the same pointer after the reload means that the
    // prompt outlived the scene.
    RateUS_Popup* prompt = RateUS_Popup::instance.get();
    // Checks one and two; the third and fourth follow the reload. If the count started over with
    // the scene, the last check would be only the second and would return false.
    for (int i = 0; i < 2; ++i) prompt->CheckRateUS();
    f.runtime().scenes().loadSceneNow("Main");
    f.frames(2);
    EXPECT_EQ(RateUS_Popup::instance.get(), prompt);
    EXPECT_FALSE(prompt->CheckRateUS());
    EXPECT_TRUE(prompt->CheckRateUS()) << "the fourth check shows it";
    EXPECT_TRUE(f.shown("Rate Us Prompt/Prompt"));
    f.tap("Rate Us Prompt/Prompt/Panel/Rate");
    EXPECT_TRUE(RateUS_Popup::isRated());
    EXPECT_FALSE(f.shown("Rate Us Prompt/Prompt"));
}

TEST(MainMenu, TheQuitDialogPromotesOneGameAndHoldsTheMenuStill) {
    MenuFixture f;
    f.start();
    // Which of the two tiles appears is not assumed. Repeating the visit holds the exactly-one
    // rule over several openings, and each new tap on Quit also needs the menu to react again
    // after No.
    for (int visit = 0; visit < 6; ++visit) {
        f.tap(menu + "Quit");
        ASSERT_TRUE(f.shown("Canvas/Quit Dialog"));
        const bool first = f.shown("Canvas/Quit Dialog/Panel/Game 1");
        // Unequal booleans mean that one tile shows and the other is hidden.
        EXPECT_NE(first, f.shown("Canvas/Quit Dialog/Panel/Game 2")) << "exactly one tile";
        if (visit == 0) {
            f.tap(std::string("Canvas/Quit Dialog/Panel/Game ") + (first ? "1" : "2"));
            // The promoted game depends on the tile, so only the common start of its identifier is
            // looked for.
            EXPECT_NE(f.application().lastOpenedURL().find("/store/apps/details?id=com.steadyaim."), std::string::npos);
        }
        f.tap("Canvas/Quit Dialog/Panel/No");
        EXPECT_FALSE(f.shown("Canvas/Quit Dialog"));
    }
    f.tap(menu + "Quit");
    f.tap("Canvas/Quit Dialog/Panel/Yes");
    // Quitting is recorded on the application and does not end the process, so the test can read
    // it.
    EXPECT_TRUE(f.application().isQuitting());
}

TEST(MainMenu, DialogsOpenAndCloseWithoutAnAdToShow) {
    MenuFixture f;
    f.start();
    f.tap("Canvas/Body/Top Bar/Cash/Free Cash");
    ASSERT_TRUE(f.shown("Canvas/Free Cash Dialog"));
    f.tap("Canvas/Free Cash Dialog/Panel/Yes");
    EXPECT_TRUE(f.shown("Canvas/Free Cash Dialog")) << "no video is ready; the offer stays open";
    EXPECT_EQ(PrefsManager::getTotalCash(), 5000);
    ASSERT_TRUE(f.shown("Popups/Popup")) << "the ad manager says why";
    EXPECT_EQ(f.text("Popups/Popup/Panel/Title"), "NETWORK ERROR");
    f.tap("Popups/Popup/Panel/Ok");
    EXPECT_FALSE(f.shown("Popups/Popup"));
    f.tap("Canvas/Free Cash Dialog/Panel/No");
    EXPECT_FALSE(f.shown("Canvas/Free Cash Dialog"));

    f.tap(menu + "More Games");
    ASSERT_TRUE(f.shown("Canvas/More Games Dialog"));
    f.tap("Canvas/More Games Dialog/Panel/No");
    EXPECT_FALSE(f.shown("Canvas/More Games Dialog"));
    const auto events = f.events();
    EXPECT_NE(std::find(events.begin(), events.end(), "Add_Miss_Interstitial"), events.end())
        << "closing asks for an interstitial";

    f.tap(menu + "Rate Us");
    f.tap("Canvas/Rate Us Dialog/Panel/Yes");
    EXPECT_EQ(f.application().lastOpenedURL(),
              "https://apps.steadyaim.example/store/apps/details?id=com.steadyaim.game");
    EXPECT_TRUE(f.shown("Canvas/Rate Us Dialog")) << "back from the store, the dialog is still there";
    f.tap("Canvas/Rate Us Dialog/Panel/No");
    f.tap(menu + "Privacy");
    EXPECT_EQ(f.application().lastOpenedURL(), "https://social.steadyaim.example/steadyaimstudio/privacy");
}

TEST(MainMenu, LeftAloneTheMenuStaysPutAndLogsNoError) {
    // Created before the fixture so that errors logged while the runtime is built and the scene
    // loads count as well.
    engine::LogCapture log;
    MenuFixture f;
    f.start();
    f.seconds(30);
    EXPECT_TRUE(f.shown("Canvas/Body/Main Menu"));
    EXPECT_EQ(f.activeSceneName(), "Main");
    EXPECT_EQ(PrefsManager::getTotalCash(), 5000);
    EXPECT_EQ(log.errorCount(), 0);
    EXPECT_TRUE(f.shown("Canvas/Body/Menu Extras/Firing Range")) << "the firing range is in the build";
}

TEST(MainMenu, TheSettingsPanelSavesEachChangeAndShowsTheSavedValuesWhenOpened) {
    MenuFixture f;
    f.start();
    const std::string panel = "Canvas/Settings Dialog/Panel/";
    f.tap(menu + "Settings");
    ASSERT_TRUE(f.shown("Canvas/Settings Dialog"));
    EXPECT_EQ(f.text(panel + "Sensitivity/Value"), "50 %");
    EXPECT_EQ(f.text(panel + "Volume/Value"), "100 %");

    // A tap near the left end of the sensitivity track and in the middle of the volume track.
    f.tap(panel + "Sensitivity/Slider", {0.1f, 0.5f});
    f.tap(panel + "Volume/Slider", {0.5f, 0.5f});
    // One tap flips each toggle, and they go opposite ways: Sound from on to off, Invert Look from
    // off to on.
    f.tap(panel + "Sound");
    f.tap(panel + "Invert Look");
    const auto& store = engine::Prefs::store();
    // A missing key would give the fallback -1, which passes this check and fails the next one, so
    // the pair is needed.
    EXPECT_LT(store.getFloat("Sensitivity", -1), 0.2f);
    EXPECT_GT(store.getFloat("Sensitivity", -1), 0.0f);
    EXPECT_NEAR(store.getFloat("Volume", -1), 0.5f, 0.03f);
    EXPECT_EQ(store.getInt("Sound", -1), 0);
    EXPECT_EQ(store.getInt("InvertLook", -1), 1);
    EXPECT_FALSE(store.hasPendingWrites()) << "saved at once";
    EXPECT_EQ(f.text(panel + "Volume/Value"), "50 %");

    f.tap(panel + "Close");
    EXPECT_FALSE(f.shown("Canvas/Settings Dialog"));
    // Taken as it is, 7 would read 700 %. The panel limits it to 100 % and, since the panel was
    // closed meanwhile, this also shows that values are read again on opening.
    engine::Prefs::store().setFloat("Volume", 7);  // a hand-edited save
    f.tap(menu + "Settings");
    EXPECT_EQ(f.text(panel + "Volume/Value"), "100 %");
    EXPECT_FALSE(f.object(panel + "Sound")->getComponent<engine::ui::Toggle>()->isOn());
    EXPECT_TRUE(f.object(panel + "Invert Look")->getComponent<engine::ui::Toggle>()->isOn());
}

TEST(MainMenu, TheBackKeyClosesTheTopDialogThenStepsBackToTheMenuThenOffersToQuit) {
    MenuFixture f;
    f.start();
    f.tap(menu + "Play");
    f.tap(armoury + "Primary/List/Choose 0");
    f.tap(primaryEntry(0) + "/Buy");
    ASSERT_TRUE(f.shown("Canvas/Body/Armoury/Buy Primary"));
    // Each press undoes one layer: the buy popup, then the armoury. From the bare menu the third
    // opens the quit dialog, and the fourth closes it without quitting.
    f.pressKey(engine::Key::Escape);
    EXPECT_FALSE(f.shown("Canvas/Body/Armoury/Buy Primary"));
    EXPECT_TRUE(f.shown("Canvas/Body/Armoury"));
    // A weapon that was never bought has no saved status and reads as an empty text.
    EXPECT_EQ(PrefsManager::getGunStatus(0), "") << "backing out buys nothing";
    f.pressKey(engine::Key::Escape);
    EXPECT_TRUE(f.shown("Canvas/Body/Main Menu"));
    f.pressKey(engine::Key::Escape);
    EXPECT_TRUE(f.shown("Canvas/Quit Dialog"));
    f.pressKey(engine::Key::Escape);
    EXPECT_FALSE(f.shown("Canvas/Quit Dialog"));
    EXPECT_FALSE(f.application().isQuitting());
    f.tap(menu + "Play");  // the menu reacts again
    EXPECT_TRUE(f.shown("Canvas/Body/Armoury"));
}

TEST(MainMenu, TheFiringRangeButtonOpensTheRangeWhenTheBuildHasIt) {
    MenuFixture f;
    f.start();
    // An index of 0 or more means that the scene is in the build list. Asserted first, so that a
    // missing scene is reported as such and not as a failed tap.
    ASSERT_GE(f.runtime().scenes().buildIndexOf("FiringRange"), 0);
    f.tap("Canvas/Body/Menu Extras/Firing Range");
    EXPECT_EQ(f.activeSceneName(), "FiringRange");
}

}  // namespace
