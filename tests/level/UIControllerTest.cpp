#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/Constants.h"
#include "core/PrefsManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "frontend/RateUS_Popup.h"
#include "level/GameplayFixture.h"
#include "level/Level.h"
#include "level/LevelsController.h"
#include "level/UIController.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/player/PlayerVitals.h"
#include "platform/ui/Text.h"

using namespace level_test;

namespace {

// The star limits turn round with the mode. A FreeTime clock counts up, so the smaller number is
// the harder one (60 against 90); the other modes get 80 and 40, as suits a countdown of seconds
// left.
LevelSetup level(LevelMode mode, int levelTime = 120, std::vector<WaveSetup> waves = {WaveSetup{}}) {
    LevelSetup s;
    s.mode = mode;
    s.levelTime = levelTime;
    s.time3Star = mode == LevelMode::FreeTime ? 60 : 80;
    s.time2Star = mode == LevelMode::FreeTime ? 90 : 40;
    s.waves = std::move(waves);
    return s;
}

struct Started {
    // The setup is repeated savedLevel + 1 times so that the index savedLevel exists: 3 gives four
    // equal levels, 0 to 3. The level is stored before load(), so that the load starts on it.
    explicit Started(LevelSetup setup, FixtureOptions options = {}, int savedLevel = 0)
        : f(std::vector<LevelSetup>(static_cast<size_t>(savedLevel) + 1, setup), options) {
        PrefsManager::setCurrentLevel(savedLevel);
        f.load();
        f.press("HUD/StartDialog/Start");
    }
    GameplayFixture f;
};

TEST(HudRefresh, CopiesTheCountersAndThePlayerEveryFrame) {
    Started s(level(LevelMode::TimeTrial, 75, {{4, 0, 2}, {1, 0, 0}}));
    GameplayFixture& f = s.f;
    LevelsController& c = f.controller();
    f.weapon(1).bulletsLeft = 5;
    f.weapon(1).ammo = 20;
    f.vitals().hitPoints = 57.9f;
    c.levelsTime = 65;
    c.levelsStar = 2;
    f.frames(1);
    EXPECT_FALSE(f.shown("HUD/StartDialog"));
    EXPECT_EQ(f.text("HUD/Wave"), "1");
    EXPECT_EQ(f.text("HUD/Enemies"), "4");
    EXPECT_EQ(f.text("HUD/Bottles"), "1") << "one may land, the second landing fails";
    EXPECT_EQ(f.text("HUD/Health"), "57");
    EXPECT_EQ(f.text("HUD/Ammo"), "5/20");
    EXPECT_EQ(f.text("HUD/Headshots"), "0");
    EXPECT_EQ(f.text("HUD/Time"), "1 : 5");
    EXPECT_TRUE(f.shown("HUD/Stars/Star 1"));
    EXPECT_TRUE(f.shown("HUD/Stars/Star 2"));
    EXPECT_FALSE(f.shown("HUD/Stars/Star 3"));

    for (int i = 0; i < 4; ++i) f.destroyTarget();
    f.frames(1);
    EXPECT_EQ(f.text("HUD/Wave"), "2");
    EXPECT_EQ(f.text("HUD/Enemies"), "1");
}

TEST(HudRefresh, TimerAndHeadshotTexts) {
    struct TimeCase {
        int seconds;
        const char* shown;
    };
    struct HeadshotCase {
        int required, counted;
        const char* shown;
    };
    LevelSetup setup = level(LevelMode::TimeTrial);
    Started s(setup);
    GameplayFixture& f = s.f;
    // Minutes and seconds are joined without padding: 65 / 60 is 1 and 65 % 60 is 5, shown as "1 :
    // 5", and 600 gives "10 : 0".
    for (auto c : {TimeCase{75, "1 : 15"}, TimeCase{65, "1 : 5"}, TimeCase{0, "0 : 0"}, TimeCase{59, "0 : 59"},
                   TimeCase{600, "10 : 0"}}) {
        f.controller().levelsTime = c.seconds;
        f.frames(1);
        EXPECT_EQ(f.text("HUD/Time"), c.shown) << c.seconds;
    }
    // The HUD shows the headshots still needed, which don't go below zero: 3 - 2 leaves 1, while 3
    // made or 5 made both leave 0.
    for (auto c : {HeadshotCase{3, 0, "3"}, HeadshotCase{3, 2, "1"}, HeadshotCase{3, 3, "0"},
                   HeadshotCase{3, 5, "0"}, HeadshotCase{0, 0, "0"}}) {
        f.controller().currentLevel->headShotCount = c.required;
        f.controller().levelsHeadshot = c.counted;
        f.frames(1);
        EXPECT_EQ(f.text("HUD/Headshots"), c.shown) << c.required << " needed, " << c.counted << " made";
    }
}

TEST(HudRefresh, HitPointsShowAsAWholeNumberWhateverTheFloatHolds) {
    struct Case {
        float hitPoints;
        const char* shown;
    };
    Started s(level(LevelMode::FreeTime));
    // Fractions are cut towards zero, so 99.99 shows 99 and -3.7 shows -3. Converting NaN or a
    // value outside int's range is undefined in C++, so the HUD has to deal with those first: NaN
    // and infinity show 0, and 1e20 is held to 2147483520, the largest float that still fits an
    // int.
    for (auto c : {Case{99.99f, "99"}, Case{0.5f, "0"}, Case{-3.7f, "-3"}, Case{std::nanf(""), "0"},
                   Case{std::numeric_limits<float>::infinity(), "0"}, Case{1e20f, "2147483520"}}) {
        s.f.vitals().hitPoints = c.hitPoints;
        s.f.frames(1);
        EXPECT_EQ(s.f.text("HUD/Health"), c.shown) << c.hitPoints;
    }
}

// Opening a dialog pauses the game one second later; closing it first cancels that pause.
TEST(Dialogs, APauseStillPendingIsCancelledByAQuickClose) {
    struct Case {
        const char* open;
        const char* close;
        const char* dialog;
        float openFor;
        float scaleAfter;
    };
    // An empty `close` leaves the dialog open. Those rows wait 1.05 seconds, just past the delay,
    // and expect a time scale of 0.
    for (auto c : {Case{"HUD/Pause", "HUD/PauseDialog/Resume", "HUD/PauseDialog", 0.5f, 1},
                   Case{"HUD/Items", "HUD/ItemsDialog/Close", "HUD/ItemsDialog", 0.9f, 1},
                   Case{"HUD/Pause", "", "HUD/PauseDialog", 1.05f, 0},
                   Case{"HUD/Items", "", "HUD/ItemsDialog", 1.05f, 0}}) {
        Started s(level(LevelMode::FreeTime));
        GameplayFixture& f = s.f;
        f.press(c.open);
        EXPECT_TRUE(f.shown(c.dialog));
        f.seconds(c.openFor);
        if (*c.close) {
            f.press(c.close);
            EXPECT_FALSE(f.shown(c.dialog));
        }
        // Long enough for a pause that was not cancelled to strike: with the dialog closed at 0.9
        // seconds, it would come 0.1 seconds later.
        f.seconds(2);
        EXPECT_EQ(f.timeScale(), c.scaleAfter) << c.open << " open for " << c.openFor << " s";
    }
}

TEST(Dialogs, ResumingFromAFullPauseRunsTheGameAgain) {
    Started s(level(LevelMode::FreeTime));
    GameplayFixture& f = s.f;
    f.seconds(3);
    EXPECT_EQ(f.controller().levelsTime, 4);
    f.press("HUD/Pause");
    f.seconds(1.2f);
    ASSERT_EQ(f.timeScale(), 0);
    const int frozen = f.controller().levelsTime;
    f.seconds(5);
    EXPECT_EQ(f.controller().levelsTime, frozen);
    // The HUD keeps refreshing while the game stands still.
    f.controller().wavesEnemy = 4;
    f.frames(1);
    EXPECT_EQ(f.text("HUD/Enemies"), "4");
    f.press("HUD/PauseDialog/Resume");
    EXPECT_EQ(f.timeScale(), 1);
    f.seconds(2);
    EXPECT_EQ(f.controller().levelsTime, frozen + 2);
}

TEST(GameOver, RunningOutOfRoundsShowsTheDialogEveryFrameButReportsOnce) {
    Started s(level(LevelMode::TimeTrial));
    GameplayFixture& f = s.f;
    f.weapon(1).bulletsLeft = 0;
    f.weapon(1).ammo = 0;
    f.frames(1);
    EXPECT_TRUE(f.shown("HUD/GameOverDialog"));
    EXPECT_EQ(f.text("HUD/GameOverDialog/Reason"), "you consumed all the bullets");
    // The dialog comes before the failure itself, which is not marked yet after one frame.
    EXPECT_FALSE(LevelsController::isGameOver);

    // Hidden again, it is back the next frame, and the pause it asked for comes once.
    f.object("HUD/GameOverDialog")->setActive(false);
    f.frames(1);
    EXPECT_TRUE(f.shown("HUD/GameOverDialog"));
    f.seconds(1.6f);
    EXPECT_EQ(f.timeScale(), 0);
    // Taken once the pause has come, so a call added by any repeated frame in the next three
    // seconds would raise the count.
    const int pending = f.runtime().delayedCalls().count();
    f.seconds(3);
    EXPECT_TRUE(f.shown("HUD/GameOverDialog"));
    EXPECT_EQ(f.runtime().delayedCalls().count(), pending);  // no pile of pauses while it repeats
    EXPECT_EQ(f.count("level_0_failed"), 1);
    // Another failure shows its own text; the failure stays reported once.
    f.controller().LevelFaild("You hit the Vase");
    EXPECT_EQ(f.text("HUD/GameOverDialog/Reason"), "You hit the Vase");
    EXPECT_EQ(f.count("level_0_failed"), 1);
}

TEST(GameOver, TheShotThatCompletesTheLevelDoesNotFailIt) {
    Started s(level(LevelMode::TimeTrial));
    GameplayFixture& f = s.f;
    f.weapon(1).bulletsLeft = 0;
    f.weapon(1).ammo = 0;
    // The target goes down with the weapon already empty and before the test runs another frame,
    // so completion has to win over the out-of-rounds check.
    f.destroyTarget();
    f.seconds(2);
    EXPECT_TRUE(f.shown("HUD/CompleteDialog"));
    EXPECT_FALSE(f.shown("HUD/GameOverDialog"));
    EXPECT_EQ(f.count("level_0_failed"), 0);
    EXPECT_EQ(f.count("level_0_completed"), 1);
}

TEST(GameOver, WithoutAnAdManagerNothingIsReported) {
    FixtureOptions options;
    options.adsManager = false;
    Started s(level(LevelMode::TimeTrial), options);
    s.f.controller().LevelFaild("Bottle Fell on the Ground");
    s.f.seconds(2);
    // Only the reporting depends on the manager: the dialog and the pause still come, while no
    // event is sent and GameOverBool stays false.
    EXPECT_TRUE(s.f.shown("HUD/GameOverDialog"));
    EXPECT_EQ(s.f.timeScale(), 0);
    EXPECT_TRUE(s.f.events().empty());
    EXPECT_FALSE(s.f.hud().GameOverBool);
}

// A countdown with 30 of 120 seconds left is continued, then completed with 100 left.
TEST(Continue, ACountdownStartsAgainAndTheDialogCountsBothRuns) {
    Started s(level(LevelMode::TimeTrial, 120));
    GameplayFixture& f = s.f;
    LevelsController& c = f.controller();
    c.levelsTime = 30;
    c.levelsStar = -1;
    c.LevelFaild("You Hit the Man Avoid firing at them");
    f.seconds(2);
    ASSERT_EQ(f.timeScale(), 0);
    f.press("HUD/GameOverDialog/Continue");
    EXPECT_FALSE(f.shown("HUD/GameOverDialog"));
    EXPECT_FALSE(LevelsController::isGameOver);
    EXPECT_EQ(c.levelsStar, 1);
    // 120 - 30, the seconds used up to the failure, kept because the clock starts over at 120.
    EXPECT_EQ(f.hud().timeUsedBeforeVideo, 90);
    EXPECT_EQ(c.levelsTime, 119);  // restarted at 120 with its first tick
    EXPECT_EQ(f.timeScale(), 0);   // the continue leaves the time scale to its caller
    // The test takes the caller's part here; with the scale left at 0 the clock would not move.
    f.runtime().setTimeScale(1);
    f.seconds(19);
    EXPECT_EQ(c.levelsTime, 100);
    f.destroyTarget();
    f.seconds(2);
    // 90 seconds from the first run and 120 - 100 = 20 from the second make 110, or "1 : 50".
    EXPECT_EQ(f.text("HUD/CompleteDialog/UsedTime"), "1 : 50");
}

TEST(Continue, OtherModesAndASecondContinue) {
    {
        Started s(level(LevelMode::FreeTime));
        GameplayFixture& f = s.f;
        f.seconds(4.5f);
        f.controller().LevelFaild("Bottle Fell on the Ground");
        // The failure stops the clock, so the second spent in the dialog is not counted; the step
        // from 5 to 6 is the continue's own first tick.
        f.seconds(1);
        f.press("HUD/GameOverDialog/Continue");
        EXPECT_EQ(f.controller().levelsTime, 6);  // counting on from 5
        f.seconds(3);
        EXPECT_EQ(f.timeScale(), 1);  // the failure's pause was cancelled
        EXPECT_EQ(f.controller().levelsTime, 9);
    }
    {
        Started s(level(LevelMode::TimeTrial, 120));
        LevelsController& c = s.f.controller();
        c.levelsTime = 30;
        s.f.hud().OnVideoComplete();
        // This time 120 - 100 = 20 is stored, in place of the 120 - 30 = 90 from the first
        // continue.
        c.levelsTime = 100;
        s.f.hud().OnVideoComplete();
        EXPECT_EQ(s.f.hud().timeUsedBeforeVideo, 20);  // overwritten, not added
    }
    {
        Started s(level(LevelMode::BottleThrow, 25));
        s.f.controller().LevelFaild("Bottle Fell on the Ground");
        s.f.hud().OnVideoComplete();
        s.f.seconds(3);
        // No clock runs in this mode after a continue: three seconds later the timer still holds
        // the 25 it was given.
        EXPECT_EQ(s.f.controller().levelsTime, 25);
    }
}

TEST(LevelComplete, SavesTheResultsAndShowsThem) {
    LevelSetup setup = level(LevelMode::FreeTime, 0, {{1, 2, 0}, {1, 1, 0}});
    setup.cashFor1Star = 200;
    setup.rewardFor1HeadShot = 30;
    setup.rewardFor1SavedFriendly = 70;
    Started s(setup, {}, 3);
    GameplayFixture& f = s.f;
    PrefsManager::setTotalCash(1000);
    LevelsController& c = f.controller();
    f.seconds(46);
    c.levelsHeadshot = 4;
    c.soldierKilled(true);
    f.destroyTarget();
    f.destroyTarget();
    f.seconds(1.5f);

    EXPECT_TRUE(f.shown("HUD/CompleteDialog"));
    EXPECT_EQ(c.levelsStar, 2);
    const int cash = 2 * 200 + 4 * 30 + 70 * 2;
    EXPECT_EQ(f.text("HUD/CompleteDialog/Cash"), std::to_string(cash));
    EXPECT_EQ(PrefsManager::getTotalCash(), 1000 + cash);
    EXPECT_EQ(f.text("HUD/CompleteDialog/UsedTime"), "47 sec");
    EXPECT_EQ(f.text("HUD/CompleteDialog/Headshots"), "4") << "the headshots that were paid for";
    EXPECT_TRUE(f.shown("HUD/CompleteDialog/Stars/Star 2"));
    EXPECT_FALSE(f.shown("HUD/CompleteDialog/Stars/Star 3"));
    EXPECT_EQ(PrefsManager::getCurrentLevelStatus(4), "Unlocked");
    EXPECT_EQ(PrefsManager::getLevelCompleteStatus(3), "Completed");
    EXPECT_EQ(PrefsManager::getLevelBestTime(3), 47);
    EXPECT_EQ(PrefsManager::getLevelsStars(3), 2);
    EXPECT_EQ(f.events(), std::vector<std::string>{"level_3_completed"});
    // Saved at once: nothing waits for a later flush.
    EXPECT_FALSE(f.prefs().store().hasPendingWrites());
    f.seconds(0.9f);
    EXPECT_EQ(f.timeScale(), 1);
    f.seconds(0.2f);
    EXPECT_EQ(f.timeScale(), 0);
}

TEST(LevelComplete, BestTimeAndStarsAreKeptOnlyWhenBetter) {
    struct Case {
        LevelMode mode;
        int storedTime, storedStars;
        int timer, stars;
        int savedTime, savedStars;
    };
    // A countdown's timer holds the seconds left (more is better); a count-up's the seconds used.
    const Case cases[] = {
        {LevelMode::FreeTime, 0, 0, 50, 3, 50, 3},       {LevelMode::FreeTime, 40, 3, 50, 2, 40, 3},
        {LevelMode::FreeTime, 60, 1, 50, 2, 50, 2},      {LevelMode::TimeTrial, 0, 0, 30, 1, 30, 1},
        {LevelMode::TimeTrial, 30, 2, 45, 3, 45, 3},     {LevelMode::TimeTrial, 45, 3, 30, 2, 45, 3},
        {LevelMode::FreeTime, 0, 0, 50, -1, 50, 0},      {LevelMode::BottleThrow, 0, 0, 25, 3, 25, 3},
    };
    // A stored 0 counts as no result: in FreeTime 50 replaces it, although 0 would be the shorter
    // time, while 50 loses to 40 and beats 60. In a countdown 45 beats 30. A star count of -1 is
    // saved as 0.
    for (const auto& c : cases) {
        Started s(level(c.mode, 120));
        PrefsManager::setLevelBestTime(0, c.storedTime);
        PrefsManager::setLevelsStars(0, c.storedStars);
        LevelsController& controller = s.f.controller();
        controller.levelsTime = c.timer;
        controller.levelsStar = c.stars;
        s.f.hud().LevelComplete();
        EXPECT_EQ(PrefsManager::getLevelBestTime(0), c.savedTime) << static_cast<int>(c.mode) << " " << c.storedTime;
        EXPECT_EQ(PrefsManager::getLevelsStars(0), c.savedStars) << static_cast<int>(c.mode) << " " << c.storedStars;
    }
}

TEST(LevelComplete, TheNextLevelOpensEvenAfterTheLastAndTheCashMayBeNegative) {
    LevelSetup setup = level(LevelMode::FreeTime);
    setup.cashFor1Star = 100;
    // Only levels 0 and 1 exist here, so the status 2 unlocked below belongs to no level of the
    // scene.
    Started s(setup, {}, 1);
    PrefsManager::setTotalCash(500);
    // -2 stars at 100 each cost 200, taking the total from 500 to 300, while the stars are saved
    // as 0.
    s.f.controller().levelsStar = -2;
    s.f.hud().LevelComplete();
    EXPECT_EQ(PrefsManager::getCurrentLevelStatus(2), "Unlocked");
    EXPECT_EQ(PrefsManager::getTotalCash(), 300);
    EXPECT_EQ(s.f.text("HUD/CompleteDialog/Cash"), "-200");
    EXPECT_EQ(PrefsManager::getLevelsStars(1), 0);
}

TEST(LevelComplete, EveryFourthCompletionAsksForARatingWhileAnAdManagerExists) {
    for (bool ads : {true, false}) {
        FixtureOptions options;
        options.adsManager = ads;
        Started s(level(LevelMode::FreeTime), options);
        RateUS_Popup* rate = RateUS_Popup::instance.get();
        // The popup exists in both runs, so a prompt that stays hidden in the second is due to the
        // absent manager.
        ASSERT_NE(rate, nullptr);
        for (int i = 0; i < 3; ++i) s.f.hud().LevelComplete();
        EXPECT_FALSE(s.f.shown("RateUs/Prompt"));
        s.f.hud().LevelComplete();
        EXPECT_EQ(s.f.shown("RateUs/Prompt"), ads);
    }
}

TEST(ItemList, RowsCountThePropsOfEachKindStillStanding) {
    Started s(level(LevelMode::FreeTime));
    UIController& hud = s.f.hud();
    using Id = Constants::ItemId;
    // Rows follow the order in which kinds first appear, and a repeated kind raises its row's
    // count: Vase, bottle and Desk end with 3, 2 and 1.
    for (Id id : {Id::Vase, Id::bottle, Id::Vase, Id::Desk, Id::bottle, Id::Vase}) hud.InitialiseItem(id);
    ASSERT_EQ(hud.itemList.size(), 3u);
    const char* names[] = {"VASE", "BOTTLE", "DESK LAMP"};
    const int counts[] = {3, 2, 1};
    for (size_t i = 0; i < 3; ++i) {
        const auto& row = hud.itemList[i];
        EXPECT_EQ(row.itemName, names[i]);
        EXPECT_EQ(row.itemCount, counts[i]);
        ASSERT_TRUE(row.item);
        EXPECT_TRUE(row.item->activeSelf());
        EXPECT_EQ(row.item->transform().parent(), &s.f.object("HUD/ItemsDialog/Rows")->transform());
        auto* name = row.item->transform().child(0)->gameObject().getComponent<engine::ui::Text>();
        auto* count = row.item->transform().child(1)->gameObject().getComponent<engine::ui::Text>();
        EXPECT_EQ(name->text, names[i]);
        EXPECT_EQ(count->text, std::to_string(counts[i]));
    }

    // The only Desk goes, so its row falls to 0 and its name turns green; Vase falls from 3 to 2
    // and does not. A finished row stays in the list.
    hud.ItemDestroyed(Id::Desk);
    hud.ItemDestroyed(Id::Vase);
    hud.ItemDestroyed(Id::Plant);  // a kind with no row changes nothing
    const auto text = [&](size_t row, int child) {
        return hud.itemList[row].item->transform().child(child)->gameObject().getComponent<engine::ui::Text>();
    };
    EXPECT_EQ(text(2, 1)->text, "0");
    EXPECT_EQ(text(2, 0)->color, (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(text(0, 1)->text, "2");
    EXPECT_NE(text(0, 0)->color, (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(hud.itemList.size(), 3u);
}

TEST(ItemList, AKindWithoutADisplayNameIsRefused) {
    Started s(level(LevelMode::FreeTime));
    engine::LogCapture log;
    // Neither number has a display name: each call logs one message and adds no row.
    s.f.hud().InitialiseItem(static_cast<Constants::ItemId>(19));
    s.f.hud().InitialiseItem(static_cast<Constants::ItemId>(-1));
    EXPECT_TRUE(s.f.hud().itemList.empty());
    EXPECT_EQ(log.count("has no display name"), 2);
}

TEST(LeavingTheLevel, ButtonsReplayOrGoToTheMenu) {
    struct Case {
        const char* dialogToOpen;
        const char* button;
        const char* scene;
        bool interstitial;
    };
    for (auto c : {Case{"", "HUD/GameOverDialog/Replay", "Gameplay", false},
                   Case{"", "HUD/CompleteDialog/Next", "Main", true},
                   Case{"", "HUD/GameOverDialog/Home", "Main", true},
                   Case{"HUD/Pause", "HUD/PauseDialog/Home", "Main", true}}) {
        Started s(level(LevelMode::TimeTrial));
        GameplayFixture& f = s.f;
        if (*c.dialogToOpen) f.press(c.dialogToOpen);
        // Both dialogs are switched on by hand, without losing or finishing the level, so that one
        // body serves every button.
        f.object("HUD/GameOverDialog")->setActive(true);
        f.object("HUD/CompleteDialog")->setActive(true);
        // Past the one-second delay, so in the row that opens the pause dialog the game stands
        // still here and the button has to set the time scale back to 1.
        f.seconds(1.5f);
        f.press(c.button);
        EXPECT_EQ(f.timeScale(), 1) << c.button;
        EXPECT_TRUE(f.shown("HUD/Loading")) << c.button;
        EXPECT_FALSE(f.shown("HUD/PauseDialog")) << c.button;
        EXPECT_EQ(f.count("Add_Miss_Interstitial"), c.interstitial ? 1 : 0) << c.button;
        // The loading screen is up first; the new scene becomes active within two more frames.
        f.frames(2);
        EXPECT_EQ(f.activeSceneName(), c.scene) << c.button;
    }
}

}  // namespace
