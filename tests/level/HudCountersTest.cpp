#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "level/Level.h"
#include "level/LevelsController.h"
#include "level/ShippedLevel.h"
#include "props/destruction.h"

using level_test::ShippedLevel;

// The HUD's counters in the shipped scene read what a player can still do: the misses a bottle
// level still forgives and the targets still standing, never a count below zero.
namespace {

constexpr const char* kMissesLeft = "HUD/Bottles Panel/Bottles";
constexpr const char* kTargets = "HUD/Mission/Enemies";
constexpr const char* kWave = "HUD/Mission/Wave";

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

// The colonel's vase counts as a broken target when shot (the rule stands), so after a
// continue the last wave finishes with one prop still on the table; shooting that one too
// would take the count below zero. The HUD never shows a negative number of targets.
TEST(HudCounters, TargetsNeverReadBelowZeroAfterASparedPropIsShotAndTheLevelContinues) {
    ShippedLevel s(1);
    level_test::GameplayFixture& f = s.f;
    LevelsController& c = f.controller();
    s.start();
    for (engine::GameObject* target : s.liveTargets()) target->getComponent<destruction>()->Crushing(true);
    f.seconds(1);
    ASSERT_EQ(c.levelsWave, 1);

    engine::GameObject* vase = f.object("Levels/Level 1/Wave 1/Colonel's vase");
    ASSERT_NE(vase, nullptr);
    vase->getComponent<destruction>()->Crushing(true);
    f.frames(1);
    ASSERT_TRUE(f.shown("HUD/GameOverDialog"));
    f.press("HUD/GameOverDialog/Panel/Continue");
    f.frames(1);
    ASSERT_FALSE(LevelsController::isGameOver);

    std::vector<engine::GameObject*> left = s.liveTargets();
    ASSERT_EQ(left.size(), 4u);
    for (engine::GameObject* target : left) {
        target->getComponent<destruction>()->Crushing(true);
        f.frames(1);
        EXPECT_EQ(f.text(kTargets), std::to_string(std::max(c.wavesEnemy, 0))) << target->name();
    }
    EXPECT_LT(c.wavesEnemy, 0) << "the counter itself keeps the rule";
    EXPECT_EQ(f.text(kTargets), "0");
    EXPECT_TRUE(LevelsController::isLevelComplete);
    // Behind the completion dialog the HUD still reads the last of the level's two waves.
    EXPECT_EQ(c.levelsWave, 2);
    EXPECT_EQ(f.text(kWave), "2");
}

}  // namespace
