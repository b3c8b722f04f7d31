#include <gtest/gtest.h>

#include "core/PrefsManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "level/GameplayFixture.h"
#include "level/Level.h"
#include "level/LevelsController.h"
#include "level/UIController.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/player/PlayerVitals.h"
#include "platform/kit/WeaponRack.h"
#include "platform/prefs/Prefs.h"

using namespace level_test;

namespace {

// Without a waves argument the level gets one default wave, which a single destroyed target
// completes. A written-out wave lists its targets, its friendlies and its thrown bottles, in that
// order.
LevelSetup countdown(int levelTime, int time3, int time2, std::vector<WaveSetup> waves = {WaveSetup{}}) {
    LevelSetup s;
    s.mode = LevelMode::TimeTrial;
    s.levelTime = levelTime;
    s.time3Star = time3;
    s.time2Star = time2;
    s.waves = std::move(waves);
    return s;
}

// Built on the countdown with a level time of 0, then switched to the other mode, so the shared
// fields are filled in one place.
LevelSetup countUp(int time3, int time2, std::vector<WaveSetup> waves = {WaveSetup{}}) {
    LevelSetup s = countdown(0, time3, time2, std::move(waves));
    s.mode = LevelMode::FreeTime;
    return s;
}

// The level time of 25 is there to be seen: a bottle level takes its stored time over as the
// starting timer, without any star times.
LevelSetup bottles(std::vector<WaveSetup> waves) {
    LevelSetup s = countdown(25, 0, 0, std::move(waves));
    s.mode = LevelMode::BottleThrow;
    return s;
}

// The position in the list is the level index the tests save: 0 counts down, 1 counts up, 2 is the
// bottle level. The second level has three waves with different numbers, so a value taken from the
// wrong wave shows up.
std::vector<LevelSetup> oneOfEach() {
    LevelSetup first = countdown(90, 60, 30, {{4, 1, 0}, {2, 2, 0}});
    LevelSetup second = countUp(45, 90, {{3, 1, 7}, {5, 0, 9}, {1, 2, 0}});
    second.bullets = 35;
    second.cashFor1Star = 250;
    second.message = "Hold the bridge";
    LevelSetup third = bottles({{6, 0, 3}});
    return {first, second, third};
}

TEST(LevelsControllerCreation, RunsTheSavedLevelWithTheSavedWeapon) {
    GameplayFixture f(oneOfEach());
    // The choices have to be saved before load(), which is when the controller reads them.
    PrefsManager::setCurrentLevel(1);
    PrefsManager::setSelectedGun(2);
    // Both flags start out true, as a finished level would leave them; loading must clear them, or
    // the new level would count as already over.
    LevelsController::isGameOver = true;
    LevelsController::isLevelComplete = true;
    f.load();
    LevelsController& c = f.controller();

    EXPECT_EQ(LevelsController::instence.get(), &c);
    EXPECT_TRUE(f.shown("Environment"));
    EXPECT_FALSE(f.shown("Levels/Level 0"));
    EXPECT_TRUE(f.shown("Levels/Level 1"));
    EXPECT_FALSE(f.shown("Levels/Level 2"));
    for (const char* wave : {"Levels/Level 1/Wave 0", "Levels/Level 1/Wave 1", "Levels/Level 1/Wave 2"})
        EXPECT_FALSE(f.shown(wave)) << wave;
    EXPECT_EQ(c.currentLevel.get(), f.object("Levels/Level 1")->getComponent<Level>());

    // The rack brings out the saved gun, armed with the level's bullets less a full magazine.
    EXPECT_EQ(c.player->firstWeapon, 2);
    EXPECT_EQ(c.player->currentWeapon(), &f.weapon(2));
    EXPECT_TRUE(f.shown("Player/Weapons/Gun 2"));
    EXPECT_FALSE(f.shown("Player/Weapons/Gun 1"));
    // Of the 35 bullets, 10 fill the magazine and 25 stay as spares. The gun that was not chosen
    // gets none.
    EXPECT_EQ(f.weapon(2).ammo, 35 - 10);
    EXPECT_EQ(f.weapon(2).bulletsLeft, 10);
    EXPECT_EQ(f.weapon(1).ammo, 0);

    EXPECT_EQ(c.levelsWave, 0);
    EXPECT_EQ(c.levelsStar, 3);
    EXPECT_EQ(c.wavesEnemy, 3);
    EXPECT_EQ(c.throwerBottles, 7);  // the first wave's; later waves' values are never read
    // Friendlies are summed over all waves, 1 + 0 + 2 = 3, while the enemy count above covers the
    // first wave only.
    EXPECT_EQ(c.levelsFriendly, 3);
    EXPECT_EQ(c.levelsTime, 0);
    EXPECT_EQ(c.levelsMin3StarTime, 45);
    EXPECT_EQ(c.levelsMin2StarTime, 90);
    EXPECT_EQ(c.levelsReward, 250);

    const engine::Vec3 at = f.object("Player")->transform().position();
    EXPECT_FLOAT_EQ(at.x, 10);
    EXPECT_FLOAT_EQ(at.z, 5);
    EXPECT_NEAR(f.object("Player")->transform().eulerAngles().y, 90, 1e-3);

    EXPECT_TRUE(f.shown("HUD/StartDialog"));
    EXPECT_EQ(f.text("HUD/StartDialog/Briefing"), "Hold the bridge");
    EXPECT_FALSE(LevelsController::isGameOver);
    EXPECT_FALSE(LevelsController::isLevelComplete);
}

TEST(LevelsControllerCreation, ALevelWithFewerBulletsThanAMagazineLeavesNoSpareRounds) {
    std::vector<LevelSetup> levels = oneOfEach();
    levels[1].bullets = 6;
    GameplayFixture f(levels);
    PrefsManager::setCurrentLevel(1);
    PrefsManager::setSelectedGun(2);
    f.load();
    // 6 bullets less a magazine of 10 would be -4; the spare count stops at 0 and the magazine is
    // full all the same.
    EXPECT_EQ(f.weapon(2).ammo, 0);
    EXPECT_EQ(f.weapon(2).bulletsLeft, 10);
}

TEST(LevelsControllerCreation, TheLevelKindDecidesTheStartingTimer) {
    struct Case {
        int level;
        int levelsTime;
    };
    for (auto c : {Case{0, 90}, Case{1, 0}, Case{2, 25}}) {
        // Each case gets its own scene, so no timer or saved level carries over to the next.
        GameplayFixture f(oneOfEach());
        PrefsManager::setCurrentLevel(c.level);
        f.load();
        EXPECT_EQ(f.controller().levelsTime, c.levelsTime) << "level " << c.level;
    }
}

TEST(LevelsControllerCreation, TheClearSwitchWipesEverySavedKey) {
    FixtureOptions options;
    options.clearSavedProgress = true;
    GameplayFixture f(oneOfEach(), options);
    PrefsManager::setCurrentLevel(2);
    PrefsManager::setTotalCash(500);
    // These two keys go straight into the store, so the test also covers keys written without
    // PrefsManager.
    f.prefs().store().setInt("isRated", 1);
    f.prefs().store().setFloat("Volume", 0.25f);
    f.load();
    EXPECT_FALSE(f.prefs().store().hasKey("PlayerTotalCash"));
    EXPECT_FALSE(f.prefs().store().hasKey("isRated"));
    EXPECT_FALSE(f.prefs().store().hasKey("Volume"));
    // The wipe must have been written out, not just queued.
    EXPECT_FALSE(f.prefs().store().hasPendingWrites());
    // The level index is read after the wipe.
    EXPECT_TRUE(f.shown("Levels/Level 0"));
}

TEST(LevelsControllerCreation, ALevelThatCannotRunIsReportedAndNothingStarts) {
    struct Case {
        int savedLevel;
        std::vector<LevelSetup> levels;
        const char* error;
    };
    // Its index is valid and its times are set, so the missing waves are the only reason it cannot
    // run.
    LevelSetup noWaves = countdown(60, 40, 20, {});
    const Case cases[] = {
        {5, oneOfEach(), "level 5 is not among the 3 levels"},
        {-1, oneOfEach(), "level -1 is not among the 3 levels"},
        {0, {noWaves}, "has no waves"},
    };
    for (const auto& c : cases) {
        GameplayFixture f(c.levels);
        PrefsManager::setCurrentLevel(c.savedLevel);
        // The capture has to exist before load(), since the error is logged while loading.
        engine::LogCapture log;
        f.load();
        EXPECT_TRUE(log.contains(c.error)) << c.error;
        EXPECT_FALSE(f.controller().currentLevel);
        EXPECT_FALSE(f.shown("HUD/StartDialog"));
        // The HUD and the counters' callers keep working on a scene without a level.
        f.hud().OnCLickLevelStart();
        f.destroyTarget();
        f.seconds(2);
        EXPECT_FALSE(LevelsController::isLevelComplete);
        // The HUD shows the wave index plus one, so 1 means the index is still 0 after the start
        // click and the reported kill.
        EXPECT_EQ(f.text("HUD/Wave"), "1");
    }
}

TEST(LevelsControllerCreation, ASavedGunTheRackDoesNotHoldIsReported) {
    GameplayFixture f(oneOfEach());
    PrefsManager::setSelectedGun(7);
    engine::LogCapture log;
    f.load();
    EXPECT_TRUE(log.contains("no weapon 7"));
    // The unknown gun does not stop the level: the first wave of level 0 is set up with its 4
    // targets.
    EXPECT_EQ(f.controller().wavesEnemy, 4);
}

TEST(CountdownTimer, ThresholdsTakeEffectOnceByEquality) {
    struct Case {
        int levelTime, time3, time2, ticks, stars;
    };
    // A tick compares the timer with the thresholds before it moves it. With 10/8/5 two ticks see
    // 10 and 9 and cost nothing, the third sees 8 and takes a star, the sixth sees 5 and takes
    // another. When both thresholds are 10, the first tick takes one star, not two.
    for (auto c : {Case{10, 10, 5, 1, 2}, Case{10, 8, 5, 2, 3}, Case{10, 8, 5, 3, 2}, Case{10, 8, 5, 6, 1},
                   Case{10, 8, 5, 10, 1}, Case{10, 10, 10, 1, 2}}) {
        GameplayFixture f({countdown(c.levelTime, c.time3, c.time2)});
        f.load();
        f.press("HUD/StartDialog/Start");
        // Pressing Start makes the first tick at once, so n ticks need n - 1 seconds.
        f.seconds(static_cast<float>(c.ticks - 1));
        EXPECT_EQ(f.controller().levelsStar, c.stars) << c.ticks << " ticks of " << c.time3 << "/" << c.time2;
        EXPECT_EQ(f.controller().levelsTime, c.levelTime - c.ticks);
    }
}

TEST(CountUpTimer, ThresholdsTakeEffectOnceByEquality) {
    struct Case {
        int time3, time2, ticks, stars;
    };
    // The same order of compare and move, counting up from 0: with 3/6 the first three ticks see
    // 0, 1 and 2, the fourth sees 3 and the seventh sees 6. A three-star time of 0 is met by the
    // very first tick. After 30 ticks the loss is still two stars.
    for (auto c : {Case{0, 5, 1, 2}, Case{3, 6, 3, 3}, Case{3, 6, 4, 2}, Case{3, 6, 7, 1}, Case{3, 6, 30, 1}}) {
        GameplayFixture f({countUp(c.time3, c.time2)});
        f.load();
        f.press("HUD/StartDialog/Start");
        f.seconds(static_cast<float>(c.ticks - 1));
        EXPECT_EQ(f.controller().levelsStar, c.stars) << c.ticks << " ticks";
        EXPECT_EQ(f.controller().levelsTime, c.ticks);
    }
}

TEST(CountdownTimer, RunningOutFailsTheLevelAndStops) {
    GameplayFixture f({countdown(3, 2, 1)});
    f.load();
    f.press("HUD/StartDialog/Start");
    // Ticks at 0, 1 and 2 seconds bring the timer from 3 to 0; the tick at 3 seconds finds it at 0
    // and fails the level. The two waits end just before and just after that moment.
    f.seconds(2.9f);
    EXPECT_FALSE(LevelsController::isGameOver);
    f.seconds(0.2f);
    EXPECT_TRUE(LevelsController::isGameOver);
    EXPECT_TRUE(f.shown("HUD/GameOverDialog"));
    EXPECT_EQ(f.text("HUD/GameOverDialog/Reason"), "You Need To Be More Fast");
    EXPECT_EQ(f.controller().levelsTime, 0);
    // The repeating call must be cancelled, or the timer would go on below 0.
    EXPECT_FALSE(f.controller().isInvoking("levelsCountDownTime"));
}

TEST(Stars, FriendliesCostOneStarEachWhileAnyAreLeftToCount) {
    GameplayFixture f({countdown(60, 40, 20, {{2, 1, 0}, {2, 2, 0}})});
    f.load();
    LevelsController& c = f.controller();
    // The waves hold 1 + 2 = 3 friendlies. The first three kills each take one star and one from
    // the count; the fourth finds the count at 0 and changes nothing, so the stars do not go
    // negative.
    for (int i = 0; i < 4; ++i) c.soldierKilled(true);
    EXPECT_EQ(c.levelsFriendly, 0);
    EXPECT_EQ(c.levelsStar, 0);
    EXPECT_EQ(c.wavesEnemy, 2);  // a friendly is no target
    EXPECT_FALSE(LevelsController::isGameOver);  // only the countdown's next tick fails on stars
}

TEST(Stars, NoStarsFailACountdownAtItsNextTickButNeverACountUp) {
    struct Case {
        LevelSetup level;
        bool fails;
    };
    // Both levels lose all three stars the same way. The countdown looks at the stars when it
    // ticks and the count-up does not, so only the first one fails.
    for (const auto& c : {Case{countdown(60, 40, 20, {{2, 3, 0}}), true}, Case{countUp(40, 80, {{2, 3, 0}}), false}}) {
        GameplayFixture f({c.level});
        f.load();
        f.press("HUD/StartDialog/Start");
        for (int i = 0; i < 3; ++i) f.controller().soldierKilled(true);
        EXPECT_FALSE(LevelsController::isGameOver);
        // One second is enough to contain the next tick, whatever moment the kills fell on.
        f.seconds(1);
        EXPECT_EQ(LevelsController::isGameOver, c.fails);
        if (c.fails) EXPECT_EQ(f.text("HUD/GameOverDialog/Reason"), "Try Not To Hit Freindly");
        else EXPECT_FALSE(f.shown("HUD/GameOverDialog"));
    }
}

TEST(Waves, EachEmptiedWaveStartsTheNextWithItsOwnCount) {
    GameplayFixture f({countdown(60, 40, 20, {{2, 0, 0}, {0, 0, 0}, {3, 0, 0}})});
    f.load();
    f.press("HUD/StartDialog/Start");
    LevelsController& c = f.controller();
    EXPECT_TRUE(f.shown("Levels/Level 0/Wave 0"));
    EXPECT_FALSE(f.shown("Levels/Level 0/Wave 1"));

    f.destroyTarget();
    EXPECT_EQ(c.levelsWave, 0);
    f.destroyTarget();
    EXPECT_EQ(c.levelsWave, 1);
    EXPECT_TRUE(f.shown("Levels/Level 0/Wave 1"));
    // The empty wave does not end by itself, since the check for an emptied wave runs when a kill
    // is reported.
    EXPECT_EQ(c.wavesEnemy, 0);

    // A wave with no targets ends at the next report, here a straggler of the wave before; the
    // straggler's kill does not carry over.
    c.soldierKilled(false);
    EXPECT_EQ(c.levelsWave, 2);
    // The count is the full 3 of the new wave, not 2: the kill that ended the empty wave is not
    // charged to this one.
    EXPECT_EQ(c.wavesEnemy, 3);
    EXPECT_FALSE(LevelsController::isLevelComplete);

    for (int i = 0; i < 3; ++i) f.destroyTarget();
    // One past the last index, which is how a finished level shows in the wave counter.
    EXPECT_EQ(c.levelsWave, 3);
    EXPECT_TRUE(LevelsController::isLevelComplete);

    // After the last wave further kills only drive the counter down.
    f.destroyTarget();
    f.destroyTarget();
    EXPECT_EQ(c.wavesEnemy, -2);
    EXPECT_EQ(c.levelsWave, 3);
}

TEST(Completion, TheDialogFollowsOneAndAHalfSecondsLaterAndTheTimerStops) {
    GameplayFixture f({countdown(60, 40, 20)});
    f.load();
    f.press("HUD/StartDialog/Start");
    f.destroyTarget();
    EXPECT_TRUE(LevelsController::isLevelComplete);
    const int timeAtEnd = f.controller().levelsTime;
    // 1.4 and then 0.2 more seconds lie on either side of the dialog's delay.
    f.seconds(1.4f);
    EXPECT_FALSE(f.shown("HUD/CompleteDialog"));
    f.seconds(0.2f);
    EXPECT_TRUE(f.shown("HUD/CompleteDialog"));
    f.seconds(5);
    EXPECT_EQ(f.controller().levelsTime, timeAtEnd);
}

TEST(Completion, TooFewHeadshotsFailWithoutTheGameOverFlagAndTheCountdownRunsOn) {
    LevelSetup level = countdown(60, 40, 20, {{1, 0, 0}});
    // The wave's only target is destroyed without a headshot, so every enemy is gone while the
    // headshot goal of 2 is still unmet.
    level.headShotCount = 2;
    GameplayFixture f({level});
    f.load();
    f.press("HUD/StartDialog/Start");
    EXPECT_EQ(f.controller().levelsTime, 59);
    f.destroyTarget();
    EXPECT_EQ(f.text("HUD/GameOverDialog/Reason"), "Take 2 Enemy With Headshot");
    EXPECT_FALSE(LevelsController::isGameOver);
    EXPECT_FALSE(LevelsController::isLevelComplete);
    // Start ticked from 60 to 59 at once; the next tick, one second later, still happens because
    // this failure did not stop the countdown.
    f.seconds(1.05f);
    EXPECT_EQ(f.controller().levelsTime, 58);
    // The dialog's pause stops the countdown after 1.5 s.
    f.seconds(0.5f);
    EXPECT_EQ(f.timeScale(), 0);
    f.seconds(10);
    EXPECT_EQ(f.controller().levelsTime, 58);
    // Later reports do not fail the level again.
    f.destroyTarget();
    // The event count shows that a second report after the failure does not send it again.
    EXPECT_EQ(f.count("level_0_failed"), 1);
}

TEST(PlayerDeath, FailsARunningLevelOnceAndNotACompletedOne) {
    {
        GameplayFixture f({countdown(60, 40, 20)});
        f.load();
        f.press("HUD/StartDialog/Start");
        // The first hit of 60 is survived; the second kills.
        f.vitals().ApplyDamage(60);
        EXPECT_FALSE(LevelsController::isGameOver);
        f.vitals().ApplyDamage(60);
        EXPECT_TRUE(LevelsController::isGameOver);
        EXPECT_EQ(f.text("HUD/GameOverDialog/Reason"), " Time is Over fire Accurately with steady pace");
    }
    {
        GameplayFixture f({countdown(60, 40, 20)});
        f.load();
        f.press("HUD/StartDialog/Start");
        // The level is complete before the deadly hit, and a death after that must not turn it
        // into a failure.
        f.destroyTarget();
        f.vitals().ApplyDamage(500);
        EXPECT_FALSE(LevelsController::isGameOver);
        EXPECT_FALSE(f.shown("HUD/GameOverDialog"));
    }
}

// A failure that leaves the countdown running, then a continue: one second of play is one tick.
TEST(CountdownTimer, AContinueRestartsTheCountdownWithoutASecondChainOfTicks) {
    LevelSetup level = countdown(60, 50, 40, {{1, 0, 0}, {1, 0, 0}});
    GameplayFixture f({level});
    f.load();
    f.press("HUD/StartDialog/Start");
    // Half a second puts the failure between two ticks, so the old chain is still waiting for its
    // next tick when the dialog stops the game.
    f.seconds(0.5f);
    f.hud().GameOver(UIController::outOfBulletsText);
    f.seconds(2);
    ASSERT_EQ(f.timeScale(), 0);
    f.press("HUD/GameOverDialog/Continue");
    f.runtime().setTimeScale(1);
    // The continue set the timer back to 60 and ticked at once, just as Start does.
    EXPECT_EQ(f.controller().levelsTime, 59);
    f.seconds(10);
    // Ten seconds take ten ticks, 59 to 49. Had the old chain survived beside the new one, about
    // twice as many would be gone.
    EXPECT_EQ(f.controller().levelsTime, 49);
}

// The thresholds take their stars once per level. A continue restarts the countdown from the
// level time; meeting the thresholds again must not take the last star and fail the level.
TEST(CountdownTimer, AContinuedCountdownPassesItsStarThresholdsWithoutLosingStarsAgain) {
    GameplayFixture f({countdown(60, 50, 40, {{2, 0, 0}})});
    f.load();
    f.press("HUD/StartDialog/Start");
    // 26 ticks, counting the one at Start, see 50 and 40 on the way, so two of the three stars are
    // gone.
    f.seconds(25);
    LevelsController& c = f.controller();
    ASSERT_EQ(c.levelsStar, 1);
    f.hud().GameOver(UIController::outOfBulletsText);
    f.seconds(2);
    f.press("HUD/GameOverDialog/Continue");
    f.runtime().setTimeScale(1);
    ASSERT_EQ(c.levelsTime, 59);
    // From 59 down to 29 the timer meets 50 and 40 a second time. Taking a star again would leave
    // none, and the next tick would fail the level.
    f.seconds(30);
    EXPECT_EQ(c.levelsTime, 29);
    EXPECT_EQ(c.levelsStar, 1);
    EXPECT_FALSE(LevelsController::isGameOver);
    EXPECT_FALSE(f.shown("HUD/GameOverDialog"));
    f.destroyTarget();
    f.destroyTarget();
    f.seconds(2);
    EXPECT_TRUE(f.shown("HUD/CompleteDialog"));
    // The star count saved at completion is the one kept through the continue.
    EXPECT_EQ(PrefsManager::getLevelsStars(0), 1);
}

}  // namespace
