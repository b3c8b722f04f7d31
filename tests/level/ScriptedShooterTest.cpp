#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/PrefsManager.h"
#include "engine/GameObject.h"
#include "level/Level.h"
#include "level/LevelTargets.h"
#include "level/LevelsController.h"
#include "level/PlayerAim.h"
#include "level/ShippedLevel.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/WavFile.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/WeaponRack.h"
#include "platform/kit/npc/DamageReceiver.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "props/BottleThrow.h"
#include "props/destruction.h"
#include "soldiers/AI.h"

using level_test::PlayerAim;
using level_test::centreOf;
using level_test::flyingBottles;
using level_test::ShippedLevel;

// Every level of the shipped gameplay scene, played by a steady marksman at a person's pace
// through the same mouse and trigger a player uses: after the briefing it takes the live
// targets of the wave one by one until the level is complete, the enemy soldiers first, since
// they shoot back. Each shot must break the prop or fell the soldier it was aimed at, nothing
// may be lost without a shot, and a friendly soldier is never hit.
namespace {

constexpr int kSeeds = 10;

// The enemy soldiers of the current wave still standing, nearest first.
std::vector<AI*> liveEnemies(ShippedLevel& s) {
    std::vector<AI*> out;
    LevelsController& c = s.f.controller();
    const auto wave = static_cast<std::size_t>(c.levelsWave);
    if (wave >= c.currentLevel->levelsWave.size()) return out;
    engine::GameObject* parent = c.currentLevel->levelsWave[wave].waveParent.get();
    if (!parent) return out;
    std::vector<AI*> soldiers;
    parent->getComponentsInChildren(soldiers);
    for (AI* ai : soldiers) {
        auto* receiver = ai->getComponent<engine::kit::DamageReceiver>();
        if (ai->factionNum != 1 && receiver && !receiver->isDead()) out.push_back(ai);
    }
    const engine::Vec3 eye = s.f.runtime().find("Player")->transform().position();
    std::sort(out.begin(), out.end(), [&](const AI* a, const AI* b) {
        return glm::distance(a->transform().position(), eye) < glm::distance(b->transform().position(), eye);
    });
    return out;
}

// A soldier is aimed at the middle of its chest.
engine::GameObject* chestOf(AI& soldier) {
    engine::Transform* chest = soldier.transform().find("Model/Hips/Spine");
    return chest ? &chest->gameObject() : nullptr;
}

struct Outcome {
    int shots = 0;
    int broken = 0;
    int felled = 0;  // soldiers the marksman's own shots brought down
    std::vector<std::string> misses;
};

// One aimed shot at a standing enemy, led by where the soldier walks.
void shootSoldier(AI& enemy, PlayerAim& hands, Outcome& out) {
    auto* receiver = enemy.getComponent<engine::kit::DamageReceiver>();
    const auto* agent = enemy.getComponent<engine::NavMeshAgent>();
    const auto where = [&]() -> std::optional<engine::Vec3> {
        engine::GameObject* chest = chestOf(enemy);
        if (receiver->isDead() || !chest) return std::nullopt;
        std::optional<engine::Vec3> at = centreOf(*chest);
        if (at && agent) *at += agent->velocity() * hands.leadSeconds();
        return at;
    };
    if (!hands.shootAt(where)) {
        if (!receiver->isDead()) out.misses.push_back(enemy.gameObject().name() + " was never lined up");
        return;
    }
    ++out.shots;
    if (receiver->isDead()) ++out.felled;
    else out.misses.push_back(enemy.gameObject().name());
}

Outcome play(ShippedLevel& s, PlayerAim& hands) {
    Outcome out;
    LevelsController& c = s.f.controller();
    const bool throwing = c.currentLevel->mode() == LevelMode::BottleThrow;
    const int limitFrames = 60 * 180;
    for (int frame = 0; frame < limitFrames && !LevelsController::isLevelComplete && !LevelsController::isGameOver;
         ++frame) {
        if (const std::vector<AI*> enemies = liveEnemies(s); !enemies.empty()) {
            shootSoldier(*enemies.front(), hands, out);
            continue;
        }
        const std::vector<engine::GameObject*> targets = throwing ? flyingBottles(s) : s.liveTargets();
        if (targets.empty()) {
            s.f.frames(1);
            continue;
        }
        engine::GameObject& target = *targets.front();
        auto* body = target.getComponent<engine::Rigidbody>();
        auto* prop = target.getComponent<destruction>();
        const auto where = [&]() -> std::optional<engine::Vec3> {
            // A moving target is led to where it will be when the shot leaves.
            const float t = hands.leadSeconds();
            std::optional<engine::Vec3> at = centreOf(target);
            if (at && body && !body->isKinematic)
                *at += body->velocity() * t + (body->useGravity ? 0.5f * t * t * engine::Vec3(0, -9.81f, 0) : engine::Vec3(0));
            return at;
        };
        if (!hands.shootAt(where)) {
            if (!prop->isBroken() && target.activeInHierarchy()) out.misses.push_back(target.name() + " was never lined up");
            continue;
        }
        ++out.shots;
        if (prop->isBroken()) ++out.broken;
        else out.misses.push_back(target.name());
    }
    return out;
}

int starsShown(ShippedLevel& s) {
    int n = 0;
    for (const char* star : {"/Star 1", "/Star 2", "/Star 3"}) n += s.f.shown(std::string("HUD/CompleteDialog/Panel/Stars") + star);
    return n;
}

TEST(ScriptedShooter, EveryShippedLevelIsWonShotByShotOnEverySeed) {
    const int levels = ShippedLevel::levelCount();
    ASSERT_GT(levels, 0);
    for (int level = 0; level < levels; ++level) {
        for (unsigned seed = 1; seed <= kSeeds; ++seed) {
            SCOPED_TRACE("level " + std::to_string(level) + ", seed " + std::to_string(seed));
            ShippedLevel s(level, seed);
            PlayerAim hands(s.f, s.input, s.events, ShippedLevel::screenWidth, ShippedLevel::screenHeight);
            LevelsController& c = s.f.controller();
            const Level& definition = *c.currentLevel;
            int targets = 0;
            for (const auto& wave : definition.levelsWave) targets += wave.Bottles;
            const int allowedLandings = c.throwerBottles;
            s.f.seconds(1);  // reads the briefing
            s.start();
            // The shots fly true: how a weapon scatters is its own tests' business.
            c.player->currentWeapon()->spread = 0;

            const Outcome o = play(s, hands);
            EXPECT_TRUE(LevelsController::isLevelComplete);
            EXPECT_FALSE(LevelsController::isGameOver) << s.f.text("HUD/GameOverDialog/Panel/Reason");
            EXPECT_TRUE(o.misses.empty()) << o.misses.size() << " shots missed, first " << (o.misses.empty() ? "" : o.misses.front());
            // An enemy may fall to a friendly soldier's round before the marksman gets to it.
            int enemies = 0, enemiesDown = 0;
            for (const auto& wave : definition.levelsWave) {
                std::vector<AI*> soldiers;
                wave.waveParent->getComponentsInChildren(soldiers, true);
                for (AI* ai : soldiers) {
                    if (ai->factionNum == 1) continue;
                    ++enemies;
                    enemiesDown += ai->getComponent<engine::kit::DamageReceiver>()->isDead();
                }
            }
            EXPECT_EQ(enemiesDown, enemies) << "every enemy soldier fell";
            EXPECT_EQ(o.broken + enemiesDown, targets) << "every target fell to a shot of its own";
            EXPECT_EQ(o.shots, o.broken + o.felled) << "nothing was hit but targets";
            EXPECT_EQ(c.throwerBottles, allowedLandings) << "a thrown bottle landed";
            std::vector<destruction*> props;
            for (const auto& wave : definition.levelsWave) wave.waveParent->getComponentsInChildren(props, true);
            for (destruction* prop : props)
                if (prop->gameObject().compareTag("NeverHit")) {
                    EXPECT_FALSE(prop->isBroken()) << prop->gameObject().name();
                }

            s.f.seconds(2);
            EXPECT_TRUE(s.f.shown("HUD/CompleteDialog"));
            EXPECT_GE(c.levelsStar, 1);
            EXPECT_EQ(starsShown(s), std::min(c.levelsStar, 3));
            EXPECT_EQ(PrefsManager::getLevelCompleteStatus(level), PrefsManager::completed);
            EXPECT_EQ(PrefsManager::getLevelsStars(level), c.levelsStar);
        }
    }
}

// The bottle drill played with a person's hand rather than a perfect one: the weapon keeps its
// scatter, each shot's lead is off by up to 60 ms of the bottle's flight and its aim by up to 15 cm
// across, and a bottle missed is simply shot at again while it is in the air. The drill must
// still be won on most seeds, or it is too hard to play.
TEST(ScriptedShooter, TheBottleDrillIsWonWithAPersonsAim) {
    int level = -1;
    for (int n = 0; n < ShippedLevel::levelCount() && level < 0; ++n) {
        ShippedLevel probe(n, 1);
        if (probe.f.controller().currentLevel->mode() == LevelMode::BottleThrow) level = n;
    }
    ASSERT_GE(level, 0) << "a bottle drill ships";
    int won = 0;
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
        ShippedLevel s(level, seed);
        PlayerAim hands(s.f, s.input, s.events, ShippedLevel::screenWidth, ShippedLevel::screenHeight);
        std::mt19937 hand(seed);
        std::uniform_real_distribution<float> lead(-0.06f, 0.06f), across(-0.15f, 0.15f);
        s.f.seconds(1);
        s.start();
        for (int frame = 0; frame < 60 * 180 && !LevelsController::isLevelComplete && !LevelsController::isGameOver; ++frame) {
            const std::vector<engine::GameObject*> bottles = flyingBottles(s);
            if (bottles.empty()) {
                s.f.frames(1);
                continue;
            }
            engine::GameObject& bottle = *bottles.front();
            auto* body = bottle.getComponent<engine::Rigidbody>();
            const float late = lead(hand);
            const engine::Vec3 off(across(hand), across(hand), across(hand));
            const auto where = [&]() -> std::optional<engine::Vec3> {
                if (bottle.getComponent<destruction>()->isBroken() || !bottle.activeInHierarchy()) return std::nullopt;
                const float t = hands.leadSeconds() + late;
                std::optional<engine::Vec3> at = centreOf(bottle);
                if (at && body) *at += body->velocity() * t + 0.5f * t * t * engine::Vec3(0, -9.81f, 0) + off;
                return at;
            };
            hands.shootAt(where, 2);
        }
        won += LevelsController::isLevelComplete;
    }
    EXPECT_GE(won, kSeeds * 8 / 10) << won << " of " << kSeeds << " drills won";
    std::printf("bottle drill with a person's aim: %d of %d won\n", won, kSeeds);
}

// The first level played once with the mix recorded: silent while the briefing is read, then a
// sound starts at each click and shot, and the loudest moment stays below full scale. With
// STEADY_AUDIO_RECORDING set, the mix is also written there as a WAV file to look at.
TEST(ScriptedShooter, TheClicksShotsAndBreaksOfARunAreHeardWithoutClipping) {
    ShippedLevel s(0, 1);
    PlayerAim hands(s.f, s.input, s.events, ShippedLevel::screenWidth, ShippedLevel::screenHeight);
    engine::AudioMixer& mixer = engine::AudioMixer::of(s.f.runtime());
    mixer.startRecording(200);
    s.f.seconds(1);
    const size_t briefing = mixer.recording().size();
    s.start();
    s.f.controller().player->currentWeapon()->spread = 0;
    const Outcome o = play(s, hands);
    s.f.seconds(2);
    ASSERT_TRUE(LevelsController::isLevelComplete);
    const std::vector<float>& mix = mixer.recording();
    if (const char* file = std::getenv("STEADY_AUDIO_RECORDING")) {
        std::string error;
        EXPECT_TRUE(engine::writeWavFile(file, mix, 2, engine::AudioMixer::kSampleRate, error)) << error;
    }

    float briefingPeak = 0, peak = 0;
    for (size_t i = 0; i < mix.size(); ++i) (i < briefing ? briefingPeak : peak) = std::max(i < briefing ? briefingPeak : peak, std::abs(mix[i]));
    EXPECT_EQ(briefingPeak, 0) << "nothing sounds before the start";
    EXPECT_LT(peak, 1.0f) << "the mix clips";
    // Onsets: 10 ms windows far louder than the one before.
    const size_t window = engine::AudioMixer::kSampleRate / 100 * 2;
    int onsets = 0;
    float before = 0;
    for (size_t at = briefing; at + window <= mix.size(); at += window) {
        float loudest = 0;
        for (size_t i = at; i < at + window; ++i) loudest = std::max(loudest, std::abs(mix[i]));
        if (loudest > 0.05f && loudest > 3 * before) ++onsets;
        before = loudest;
    }
    EXPECT_GE(onsets, o.shots + 1) << o.shots << " shots and the start button";
}

}  // namespace
