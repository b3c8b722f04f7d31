#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "level/LevelsController.h"
#include "platform/kit/npc/DamageReceiver.h"
#include "props/PropsFixture.h"

namespace {

using engine::GameObject;
using level_test::WaveSetup;
using props_test::PropsFixture;

// An enemy that a grenade's blast and the player's round both reach (the blast and then the
// round in one frame, or the round and the blast a frame later) is one target fewer: the wave
// counts it once and goes on with the other.
TEST(SoldierKills, AGrenadeAndAShotTogetherCountTheEnemyOnce) {
    for (bool blastFirst : {true, false}) {
        SCOPED_TRACE(blastFirst ? "blast, then shot" : "shot, then blast");
        PropsFixture level(WaveSetup{.targets = 2});
        level.load();
        GameObject& enemy = level.place("soldiers/enemy_rifleman", {0, 0, 8});
        level.start();
        auto& receiver = *enemy.getComponent<engine::kit::DamageReceiver>();
        GameObject& chest = enemy.transform().find("Model/Hips/Spine")->gameObject();
        auto blast = [&] { receiver.ApplyDamage(500, {0, 0, 1}, {0, 0, 6}, nullptr, false, true); };
        if (blastFirst) blast();
        ASSERT_TRUE(level.shoot(chest));  // fires, then runs a frame
        if (!blastFirst) blast();
        level.frames(2);
        EXPECT_TRUE(receiver.isDead());
        EXPECT_EQ(level.controller().wavesEnemy, 1);
        EXPECT_FALSE(LevelsController::isLevelComplete);
        EXPECT_FALSE(LevelsController::isGameOver);
    }
}

}  // namespace
