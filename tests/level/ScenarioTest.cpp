#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PrefsManager.h"
#include "engine/GameObject.h"
#include "frontend/RateUS_Popup.h"
#include "level/FixtureTargets.h"
#include "level/GameplayFixture.h"
#include "level/LevelsController.h"
#include "level/UIController.h"
#include "platform/audio/AudioSource.h"
#include "platform/kit/player/PlayerVitals.h"

using namespace level_test;

// Whole levels of the fixture gameplay scene (tests/level/fixtures), played through the HUD's
// buttons and the targets' reports.
namespace {

using Events = std::vector<std::string>;

struct Play {
    // The choices are saved after the fixture exists and before load() reads them. The 5000 in
    // cash is the base from which the tests reckon what a level paid.
    explicit Play(int level, int gun = 1) : f(GameplayFixture::fixtureData()) {
        PrefsManager::setCurrentLevel(level);
        PrefsManager::setSelectedGun(gun);
        PrefsManager::setTotalCash(5000);
        f.load();
    }
    void shoot(const std::string& target) { f.object(target)->getComponent<FixtureProp>()->Crushing(); }
    void land(const std::string& bottle) { f.object(bottle)->getComponent<FixtureProp>()->Land(); }
    void kill(const std::string& soldier) { f.object(soldier)->getComponent<FixtureSoldier>()->Death(); }
    // Runs until the level timer shows `seconds`.
    void untilTimer(int seconds) {
        // The guard ends the loop after 36000 frames, so a timer that never shows the value fails
        // a check instead of hanging the test. The extra frame lets the HUD text catch up with the
        // timer.
        for (int guard = 0; f.controller().levelsTime != seconds && guard < 60 * 600; ++guard) f.frames(1);
        f.frames(1);
    }
    int starsShown(const std::string& panel) const {
        int n = 0;
        // A shown star adds 1 and a hidden one 0.
        for (const char* star : {"/Star 1", "/Star 2", "/Star 3"}) n += f.shown(panel + star);
        return n;
    }
    GameplayFixture f;
};

TEST(Scenario, TheHudsButtonsClickThroughItsSource) {
    Play p(0);
    GameplayFixture& f = p.f;
    const engine::AudioSource* source = f.hud().source.get();
    ASSERT_TRUE(source);
    ASSERT_TRUE(source->clip);
    EXPECT_EQ(source->clip, f.hud().clickSound) << "the click becomes the source's clip";
    // Shows that the source does not play by itself after loading, so the sound after the press
    // comes from the click.
    f.seconds(0.5f);
    EXPECT_FALSE(source->isPlaying());
    f.press("HUD/StartDialog/Start");
    EXPECT_TRUE(source->isPlaying());
    f.press("HUD/Pause");
    f.seconds(1.5f);  // the game stands still; the click has long ended
    EXPECT_FALSE(source->isPlaying());
    f.press("HUD/PauseDialog/Resume");
    EXPECT_TRUE(source->isPlaying()) << "a paused game still clicks";
}

TEST(Scenario, ACountdownLevelFromBriefingToTheNextLevel) {
    Play p(0);
    GameplayFixture& f = p.f;

    // Briefing: the level waits for the start button.
    EXPECT_EQ(f.timeScale(), 1);
    EXPECT_TRUE(f.shown("HUD/StartDialog"));
    f.seconds(1.5f);
    EXPECT_EQ(f.text("HUD/StartDialog/Briefing"), "Clear the rooftops before the patrol returns");
    EXPECT_EQ(f.text("HUD/Time"), "1 : 30");
    EXPECT_EQ(f.text("HUD/Wave"), "1");
    EXPECT_EQ(f.text("HUD/Enemies"), "3");
    EXPECT_EQ(f.text("HUD/Ammo"), "10/30");
    EXPECT_EQ(f.text("HUD/Health"), "100");
    EXPECT_EQ(p.starsShown("HUD/Stars"), 3);
    EXPECT_TRUE(f.shown("Environment"));
    EXPECT_FALSE(f.shown("Levels/Level 0/Wave 0"));
    EXPECT_FALSE(f.shown("Levels/Level 1"));

    f.press("HUD/StartDialog/Start");
    f.frames(1);
    EXPECT_FALSE(f.shown("HUD/StartDialog"));
    EXPECT_TRUE(f.shown("Levels/Level 0/Wave 0"));
    // Start ticks at once, from 90 to 89, and the next frame shows it.
    EXPECT_EQ(f.text("HUD/Time"), "1 : 29");

    // The item list lists what the wave holds; a quick look does not pause the game.
    f.press("HUD/Items");
    EXPECT_TRUE(f.shown("HUD/ItemsDialog"));
    // One entry per kind of item: the bottle, and the two vases together with a count of 2.
    ASSERT_EQ(f.hud().itemList.size(), 2u);
    EXPECT_EQ(f.hud().itemList[0].itemName, "BOTTLE");
    EXPECT_EQ(f.hud().itemList[1].itemCount, 2);
    f.seconds(0.5f);
    f.press("HUD/ItemsDialog/Close");
    f.seconds(1);
    EXPECT_EQ(f.timeScale(), 1);

    p.shoot("Levels/Level 0/Wave 0/Bottle");
    p.shoot("Levels/Level 0/Wave 0/Vase A");
    f.frames(1);
    EXPECT_EQ(f.text("HUD/Enemies"), "1");
    // The first row is the bottle's; its count has dropped to 0, but the row stays in the open
    // list.
    EXPECT_EQ(f.text("HUD/ItemsDialog/Rows/RowTemplate(Clone)/Count"), "0");
    p.shoot("Levels/Level 0/Wave 0/Vase B");
    f.frames(1);
    EXPECT_EQ(f.text("HUD/Wave"), "2");
    EXPECT_EQ(f.text("HUD/Enemies"), "2");
    EXPECT_FALSE(f.shown("Levels/Level 0/Wave 0"));
    EXPECT_TRUE(f.shown("Levels/Level 0/Wave 1"));
    EXPECT_EQ(f.text("HUD/WaveBanner/Text"), "WAVE 2: THE PATROL");

    // At 60 seconds left the first star goes; a fallen friendly costs another.
    p.untilTimer(59);
    EXPECT_EQ(f.text("HUD/Time"), "0 : 59");
    EXPECT_EQ(p.starsShown("HUD/Stars"), 2);
    // The sergeant is the friendly of this wave; his death costs a star but does not bring the
    // wave closer to its end.
    p.kill("Levels/Level 0/Wave 1/Sergeant");
    f.frames(1);
    EXPECT_EQ(p.starsShown("HUD/Stars"), 1);

    p.kill("Levels/Level 0/Wave 1/Rifleman A");
    f.seconds(3);
    p.kill("Levels/Level 0/Wave 1/Rifleman B");
    // Taken right after the last kill, when the timer stops, so it is also the value expected as
    // the best time.
    const int left = f.controller().levelsTime;
    f.seconds(1.4f);
    EXPECT_FALSE(f.shown("HUD/CompleteDialog"));
    f.seconds(0.15f);
    EXPECT_TRUE(f.shown("HUD/CompleteDialog"));
    // The dialog appears while the game still runs; the game stands still only by the check a
    // second later.
    EXPECT_EQ(f.timeScale(), 1);
    EXPECT_EQ(f.text("HUD/CompleteDialog/Cash"), "100");
    // A countdown holds the time left, so the time used is the level's 90 seconds less that.
    const int used = 90 - left;
    EXPECT_EQ(f.text("HUD/CompleteDialog/UsedTime"), std::to_string(used / 60) + " : " + std::to_string(used % 60));
    EXPECT_EQ(p.starsShown("HUD/CompleteDialog/Stars"), 1);
    EXPECT_EQ(PrefsManager::getCurrentLevelStatus(1), "Unlocked");
    EXPECT_EQ(PrefsManager::getLevelCompleteStatus(0), "Completed");
    EXPECT_EQ(PrefsManager::getLevelBestTime(0), left);
    EXPECT_EQ(PrefsManager::getLevelsStars(0), 1);
    // The 100 shown in the dialog is added to the 5000 from the start.
    EXPECT_EQ(PrefsManager::getTotalCash(), 5100);
    EXPECT_EQ(f.events(), (Events{"level_0_completed"}));
    f.seconds(1);
    EXPECT_EQ(f.timeScale(), 0);

    f.press("HUD/CompleteDialog/Next");
    EXPECT_EQ(f.timeScale(), 1);
    EXPECT_TRUE(f.shown("HUD/Loading"));
    // Leaving through Next adds one event for the ad, and it comes after the completion.
    EXPECT_EQ(f.events(), (Events{"level_0_completed", "Add_Miss_Interstitial"}));
    // The scene change is not immediate; the loading panel is up first and the new scene is active
    // after two frames.
    f.frames(2);
    EXPECT_EQ(f.activeSceneName(), "Main");
}

TEST(Scenario, ACountUpLevelFailedContinuedCompletedAndReplayed) {
    Play p(1, 2);
    GameplayFixture& f = p.f;
    EXPECT_EQ(f.text("HUD/Ammo"), "5/25");
    EXPECT_EQ(f.text("HUD/Time"), "0 : 0");
    f.press("HUD/StartDialog/Start");
    f.frames(1);
    EXPECT_EQ(f.text("HUD/Time"), "0 : 1");
    // 20 seconds after the first tick, which came with Start, the timer shows 21.
    f.seconds(20);
    EXPECT_EQ(f.text("HUD/Time"), "0 : 21");

    p.kill("Levels/Level 1/Wave 0/Gunner");
    p.kill("Levels/Level 1/Wave 0/Loader");
    f.frames(1);
    EXPECT_EQ(f.text("HUD/WaveBanner/Text"), "THE MELONS");
    EXPECT_EQ(f.text("HUD/Enemies"), "2");

    // The player dies: the failure is shown and reported, and nothing is saved.
    f.vitals().ApplyDamage(150);
    f.frames(1);
    EXPECT_EQ(f.text("HUD/GameOverDialog/Reason"), " Time is Over fire Accurately with steady pace");
    EXPECT_EQ(f.text("HUD/Health"), "0");
    EXPECT_EQ(f.events(), (Events{"level_1_failed"}));
    f.seconds(1.5f);
    EXPECT_EQ(f.timeScale(), 0);
    // With the time scale at 0 the timer stands still, so five more seconds must not move it.
    const int frozen = f.controller().levelsTime;
    f.seconds(5);
    EXPECT_EQ(f.controller().levelsTime, frozen);
    EXPECT_EQ(PrefsManager::getLevelCompleteStatus(1), "Null");
    EXPECT_EQ(PrefsManager::getCurrentLevelStatus(2), "");
    EXPECT_EQ(PrefsManager::getTotalCash(), 5000);

    // Continued, the count-up goes on from where it stood.
    f.press("HUD/GameOverDialog/Continue");
    f.runtime().setTimeScale(1);
    EXPECT_FALSE(f.shown("HUD/GameOverDialog"));
    // The timer was kept through the failure, so it only has to climb the rest of the way to 32,
    // passing the three-star time of 30.
    p.untilTimer(32);
    EXPECT_EQ(p.starsShown("HUD/Stars"), 2);  // 30 seconds gone
    p.shoot("Levels/Level 1/Wave 1/Melon A");
    p.shoot("Levels/Level 1/Wave 1/Melon B");
    f.seconds(1.6f);
    EXPECT_TRUE(f.shown("HUD/CompleteDialog"));
    // A count-up timer already is the time used, so it is shown as it stands, with nothing
    // subtracted.
    EXPECT_EQ(f.text("HUD/CompleteDialog/UsedTime"), "32 sec");
    // 300 + 80 = 380, the same amount by which the saved total must grow.
    EXPECT_EQ(f.text("HUD/CompleteDialog/Cash"), std::to_string(2 * 150 + 80 * 1));
    EXPECT_EQ(PrefsManager::getLevelBestTime(1), 32);
    EXPECT_EQ(PrefsManager::getLevelsStars(1), 2);
    EXPECT_EQ(PrefsManager::getTotalCash(), 5000 + 380);
    EXPECT_EQ(f.events(), (Events{"level_1_failed", "level_1_completed"}));

    // Replay builds the level afresh; a failure there is reported again.
    f.seconds(1.2f);
    f.press("HUD/CompleteDialog/Replay");
    EXPECT_EQ(f.timeScale(), 1);
    f.frames(2);
    EXPECT_EQ(f.activeSceneName(), "Gameplay");
    EXPECT_TRUE(f.shown("HUD/StartDialog"));
    EXPECT_EQ(f.controller().levelsTime, 0);
    // The flag of the earlier failure must be gone, as it belonged to the scene before the replay.
    EXPECT_FALSE(f.hud().GameOverBool);
    f.press("HUD/StartDialog/Start");
    f.controller().LevelFaild("You Hit the Man Avoid firing at them");
    // One failure before the replay and one after it: the event list runs on across the reload.
    EXPECT_EQ(f.count("level_1_failed"), 2);
}

TEST(Scenario, ABottleLevelRunsNoTimerAndFailsWhenTooManyLand) {
    Play p(2);
    GameplayFixture& f = p.f;
    EXPECT_EQ(f.text("HUD/Bottles"), "1");
    f.press("HUD/StartDialog/Start");
    f.seconds(5);
    EXPECT_EQ(f.text("HUD/Time"), "0 : 0");
    p.shoot("Levels/Level 2/Wave 0/Thrown 1");
    p.shoot("Levels/Level 2/Wave 0/Thrown 2");
    p.land("Levels/Level 2/Wave 0/Thrown 3");
    f.frames(1);
    EXPECT_EQ(f.text("HUD/Enemies"), "2");
    EXPECT_EQ(f.text("HUD/Bottles"), "0") << "the next landing fails";
    EXPECT_FALSE(f.shown("HUD/GameOverDialog"));
    p.land("Levels/Level 2/Wave 0/Thrown 4");
    EXPECT_TRUE(LevelsController::isGameOver);
    EXPECT_EQ(f.text("HUD/GameOverDialog/Reason"), "Bottle Fell on the Ground");
    f.seconds(2);
    EXPECT_EQ(f.timeScale(), 0);

    f.press("HUD/GameOverDialog/Home");
    EXPECT_EQ(f.timeScale(), 1);
    f.frames(2);
    EXPECT_EQ(f.activeSceneName(), "Main");
    EXPECT_EQ(f.events(), (Events{"level_2_failed", "Add_Miss_Interstitial"}));
    EXPECT_EQ(PrefsManager::getLevelCompleteStatus(2), "Null");
}

TEST(Scenario, ABottleLevelCompletedKeepsNoBestTime) {
    Play p(2);
    GameplayFixture& f = p.f;
    f.press("HUD/StartDialog/Start");
    // All four bottles are shot and none lands, so the level completes with its three stars.
    for (const char* b : {"Thrown 1", "Thrown 2", "Thrown 3", "Thrown 4"}) p.shoot(std::string("Levels/Level 2/Wave 0/") + b);
    f.seconds(1.6f);
    EXPECT_TRUE(f.shown("HUD/CompleteDialog"));
    EXPECT_EQ(f.text("HUD/CompleteDialog/Cash"), "150");
    EXPECT_EQ(f.text("HUD/CompleteDialog/UsedTime"), "");
    // No timer ran, so there is no time to show or save; stars and the next level's unlocking are
    // saved as for the other kinds.
    EXPECT_EQ(PrefsManager::getLevelBestTime(2), 0);
    EXPECT_EQ(PrefsManager::getLevelsStars(2), 3);
    EXPECT_EQ(PrefsManager::getCurrentLevelStatus(3), "Unlocked");
}

TEST(Scenario, WithoutAnAdManagerTheLevelPlaysAndNothingIsReported) {
    Play p(0);
    GameplayFixture& f = p.f;
    f.runtime().destroy(*f.object("AdsManager"));
    // A frame passes after the removal, so the manager is gone before the level starts.
    f.frames(1);
    f.press("HUD/StartDialog/Start");
    p.shoot("Levels/Level 0/Wave 0/Grandmother's vase");
    EXPECT_EQ(f.text("HUD/GameOverDialog/Reason"), "You hit the Grandmother's vase");
    // Long enough for the dialog to have stopped the game, so the continue starts from a real
    // pause.
    f.seconds(2);
    f.press("HUD/GameOverDialog/Continue");
    f.runtime().setTimeScale(1);
    // Wave 0 has to be emptied before the riflemen of wave 1 are killed, since each kill counts
    // against the wave then running.
    for (const char* t : {"Wave 0/Bottle", "Wave 0/Vase A", "Wave 0/Vase B"}) p.shoot(std::string("Levels/Level 0/") + t);
    for (const char* s : {"Wave 1/Rifleman A", "Wave 1/Rifleman B"}) p.kill(std::string("Levels/Level 0/") + s);
    f.seconds(1.6f);
    EXPECT_TRUE(f.shown("HUD/CompleteDialog"));
    EXPECT_EQ(PrefsManager::getLevelCompleteStatus(0), "Completed");
    // 3 * 100 + 50 = 350 is paid although a failure came before; the continue kept all three
    // stars.
    EXPECT_EQ(PrefsManager::getTotalCash(), 5000 + 3 * 100 + 50);
    EXPECT_TRUE(f.events().empty());
    EXPECT_EQ(RateUS_Popup::instance->rateUScount, 0);

    f.press("HUD/CompleteDialog/Next");
    f.frames(2);
    EXPECT_EQ(f.activeSceneName(), "Main");
    // Next still reaches the main scene, here without the ad event that it adds when the manager
    // is present.
    EXPECT_TRUE(f.events().empty());
}

}  // namespace
