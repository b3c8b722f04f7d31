/*
 * Checks how soldier deaths change the level's counters. The test starts a two-wave level, creates
 * bare damage receivers in place of full soldiers, kills them and reads the controller's counts of
 * friendlies, enemies, stars and waves. The steps build on one another, so their order matters.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "level/GameplayFixture.h"
#include "level/LevelsController.h"
#include "platform/kit/npc/DamageReceiver.h"

namespace {

using level_test::GameplayFixture;
using level_test::LevelSetup;
using level_test::WaveSetup;

engine::kit::DamageReceiver& soldier(GameplayFixture& f, const char* name, bool friendly) {
    auto& receiver = f.runtime().createObject(name).addComponent<engine::kit::DamageReceiver>();
    receiver.friendly = friendly;
    return receiver;
}

void kill(engine::kit::DamageReceiver& receiver) { receiver.ApplyDamage(1000, {0, 0, 1}, {0, 0, 0}, nullptr, false, true); }

TEST(SoldierDeaths, FriendliesLostCostStarsAndEnemiesKilledByOthersCountOnceAsTargets) {
    LevelSetup level;
    // The first number is the enemies and the second the friendlies: the opening wave gives 2 and
    // 2, the next one enemy.
    level.waves = {WaveSetup{2, 2}, WaveSetup{1, 0}};
    GameplayFixture f({level});
    f.load();
    f.press("HUD/StartDialog/Start");
    f.frames(2);
    LevelsController& c = f.controller();
    ASSERT_EQ(c.levelsFriendly, 2);
    ASSERT_EQ(c.wavesEnemy, 2);

    kill(soldier(f, "Friend 1", true));
    EXPECT_EQ(c.levelsFriendly, 1);
    EXPECT_EQ(c.levelsStar, 2);
    kill(soldier(f, "Friend 2", true));
    EXPECT_EQ(c.levelsFriendly, 0);
    EXPECT_EQ(c.levelsStar, 1);
    // With no friendly counted a further loss costs nothing.
    kill(soldier(f, "Friend 3", true));
    EXPECT_EQ(c.levelsStar, 1);
    EXPECT_FALSE(c.isGameOver) << "a friendly killed by others does not fail the level";

    // A grenade and a shot that land together kill an enemy once.
    engine::kit::DamageReceiver& enemy = soldier(f, "Enemy 1", false);
    kill(enemy);
    // Hits the receiver that has just died, with no frame in between; the enemy count must drop
    // from 2 to 1, not to 0.
    enemy.ApplyDamage(50, {0, 0, 1}, {0, 0, 0}, nullptr, false, false);
    EXPECT_EQ(c.wavesEnemy, 1);
    kill(soldier(f, "Enemy 2", false));
    f.frames(2);
    EXPECT_EQ(c.levelsWave, 1) << "the wave's last enemy brings on the next wave";
    // This 1 is the second wave's own enemy, not a leftover from the first.
    EXPECT_EQ(c.wavesEnemy, 1);
    EXPECT_FALSE(c.isGameOver);
}

}  // namespace
