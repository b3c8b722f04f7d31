#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "level/GameplayFixture.h"
#include "level/Level.h"
#include "level/LevelsController.h"
#include "level/ShippedLevel.h"

using level_test::ShippedLevel;

// The HUD's counters in the shipped scene read what a player can still do: the misses a bottle
// level still forgives and the targets still standing, never a count below zero.
namespace {

constexpr const char* kMissesLeft = "HUD/Bottles Panel/Bottles";

// With no shot fired, the thrown bottles land one by one: the caption counts down the misses
// the player can afford and reads 0 before the landing that ends the drill.
TEST(HudCounters, MissesLeftCountsTheLandingsAPlayerCanStillAfford) {
    ShippedLevel s(2);
    level_test::GameplayFixture& f = s.f;
    LevelsController& c = f.controller();
    ASSERT_EQ(c.currentLevel->mode(), LevelMode::BottleThrow);
    ASSERT_EQ(c.throwerBottles, 3) << "the shipped allowance this test reads";
    s.start();
    f.frames(1);
    ASSERT_TRUE(f.shown("HUD/Bottles Panel"));
    EXPECT_EQ(f.text(kMissesLeft), "2");

    std::vector<std::string> seen{f.text(kMissesLeft)};
    for (int frame = 0; frame < 60 * 90 && !LevelsController::isGameOver; ++frame) {
        f.frames(1);
        if (f.text(kMissesLeft) != seen.back()) {
            seen.push_back(f.text(kMissesLeft));
            EXPECT_FALSE(LevelsController::isGameOver) << "failed while the HUD still forgave a miss";
        }
    }
    ASSERT_TRUE(LevelsController::isGameOver);
    f.frames(1);
    EXPECT_EQ(f.text("HUD/GameOverDialog/Panel/Reason"), "Bottle Fell on the Ground");
    EXPECT_EQ(seen, (std::vector<std::string>{"2", "1", "0"})) << "the failing landing is the one after 0";
    EXPECT_EQ(f.text(kMissesLeft), "0");
}

// A spared prop counts as a broken target when shot (the rule stands), so after a continue the
// last wave finishes with one prop still standing; breaking that one too takes the count below
// zero. The HUD never shows a negative number of targets, and once the last wave is cleared it
// stays on that wave rather than one past it.
TEST(HudCounters, TargetsNeverReadBelowZeroAndTheWaveStaysOnTheLastOne) {
    level_test::LevelSetup setup;
    setup.waves = {level_test::WaveSetup{1}, level_test::WaveSetup{2}};
    level_test::GameplayFixture f({setup});
    f.load();
    f.press("HUD/StartDialog/Start");
    LevelsController& c = f.controller();
    f.destroyTarget();
    f.frames(1);
    ASSERT_EQ(f.text("HUD/Wave"), "2");
    ASSERT_EQ(f.text("HUD/Enemies"), "2");

    --c.wavesEnemy;  // the spared vase, shot
    c.LevelFaild("You hit the Colonel's vase");
    f.frames(1);
    f.press("HUD/GameOverDialog/Continue");
    f.frames(1);
    ASSERT_FALSE(LevelsController::isGameOver);
    f.destroyTarget();
    f.frames(1);
    EXPECT_TRUE(LevelsController::isLevelComplete);
    EXPECT_EQ(f.text("HUD/Enemies"), "0");
    f.destroyTarget();  // the prop still on the table
    f.frames(1);
    EXPECT_EQ(c.wavesEnemy, -1) << "the counter itself keeps the rule";
    EXPECT_EQ(f.text("HUD/Enemies"), "0");
    EXPECT_EQ(c.levelsWave, 2);
    EXPECT_EQ(f.text("HUD/Wave"), "2");
}

}  // namespace
