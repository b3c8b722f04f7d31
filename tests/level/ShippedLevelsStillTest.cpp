#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/PrefsManager.h"
#include "engine/GameObject.h"
#include "level/GameplayFixture.h"
#include "level/Level.h"
#include "level/LevelsController.h"
#include "platform/kit/npc/DamageReceiver.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "props/destruction.h"
#include "props/PropBreak.h"
#include "soldiers/AI.h"

using level_test::GameplayFixture;

// Every wave of every shipped level, left alone: what stands on the tables stays where it was
// put. A prop that tips over or rolls off by itself can never be counted, and its wave can
// never be cleared.
namespace {

struct Placed {
    engine::GameObject* object;
    engine::Vec3 at;
};

int levelCount() {
    GameplayFixture f(STEADY_DATA);
    engine::PhysicsWorld::of(f.runtime());
    f.load();
    return static_cast<int>(f.controller().levels.size());
}

// The loose bodies of a wave as it appears: its props and anything else that can move.
std::vector<Placed> bodiesOf(engine::GameObject& wave) {
    std::vector<engine::Rigidbody*> bodies;
    wave.getComponentsInChildren(bodies);
    std::vector<Placed> out;
    for (engine::Rigidbody* body : bodies)
        if (body->inWorld() && !body->isKinematic) out.push_back({&body->gameObject(), body->transform().position()});
    return out;
}

TEST(ShippedLevelsLeftAlone, NoPropOfAnyWaveMovesInItsFirstTenSeconds) {
    const int levels = levelCount();
    ASSERT_GT(levels, 0);
    for (int level = 0; level < levels; ++level) {
        int waves = 0;
        for (int wave = 0; wave == 0 || wave < waves; ++wave) {
            SCOPED_TRACE("level " + std::to_string(level) + ", wave " + std::to_string(wave));
            GameplayFixture f(STEADY_DATA);
            engine::PhysicsWorld::of(f.runtime());
            PrefsManager::setCurrentLevel(level);
            f.load();
            LevelsController& c = f.controller();
            waves = static_cast<int>(c.currentLevel->levelsWave.size());
            f.press("HUD/StartDialog/Panel/Start");
            f.frames(1);
            // The waves before this one are cleared at once, the way a sure shot would.
            while (c.levelsWave < wave) {
                const int before = c.levelsWave;
                engine::GameObject& current = *c.currentLevel->levelsWave[static_cast<size_t>(before)].waveParent;
                std::vector<destruction*> props;
                current.getComponentsInChildren(props);
                for (destruction* prop : props)
                    if (!prop->isBroken() && !prop->gameObject().compareTag("NeverHit")) prop->Crushing(true);
                ASSERT_GT(c.levelsWave, before) << "breaking every prop did not clear the wave";
                f.frames(1);
            }
            engine::GameObject& parent = *c.currentLevel->levelsWave[static_cast<size_t>(wave)].waveParent;
            ASSERT_TRUE(parent.activeInHierarchy());
            const std::vector<Placed> placed = bodiesOf(parent);
            const int targets = c.wavesEnemy;
            f.seconds(10);
            for (const Placed& p : placed) {
                if (!p.object->activeInHierarchy()) {
                    ADD_FAILURE() << p.object->name() << " broke by itself";
                    continue;
                }
                const float moved = glm::length(p.object->transform().position() - p.at);
                EXPECT_LE(moved, 0.01f) << p.object->name() << " moved " << moved << " m";
                // At rest and asleep, so a standing level costs the physics step nothing.
                EXPECT_TRUE(p.object->getComponent<engine::Rigidbody>()->isSleeping()) << p.object->name();
            }
            // Soldiers fight on their own: an enemy felled by a friendly is a target taken, not lost.
            std::vector<AI*> soldiers;
            parent.getComponentsInChildren(soldiers, true);
            int enemiesDown = 0;
            for (AI* ai : soldiers)
                if (auto* receiver = ai->getComponent<engine::kit::DamageReceiver>(); ai->factionNum != 1 && receiver)
                    enemiesDown += receiver->isDead();
            EXPECT_EQ(c.wavesEnemy + enemiesDown, targets) << "a target was lost without a shot";
            if (c.currentLevel->mode() != LevelMode::BottleThrow) {
                EXPECT_FALSE(LevelsController::isGameOver);
            }
        }
    }
}

}  // namespace
