#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PrefsManager.h"
#include "engine/GameObject.h"
#include "level/LevelsController.h"
#include "level/ShippedLevel.h"
#include "platform/kit/player/PlayerVitals.h"
#include "platform/kit/npc/DamageReceiver.h"
#include "platform/physics/PhysicsWorld.h"
#include "props/destruction.h"
#include "soldiers/AI.h"

namespace {

using engine::Vec3;
using level_test::ShippedLevel;

constexpr const char* kWave = "Levels/Level 1/Wave 2/";

// The free-time level up to its raiders: the two waves of props cleared at once.
struct Raid {
    Raid() : s(1) {
        s.start();
        for (int wave = 0; wave < 2; ++wave) {
            for (engine::GameObject* target : s.liveTargets()) target->getComponent<destruction>()->Crushing(true);
            s.f.frames(2);
        }
    }
    AI& soldier(const std::string& name) {
        return *s.f.object(kWave + name)->getComponent<AI>();
    }
    // He is at the player's side from the level's start, not a part of the raid.
    AI& corporal() { return *s.f.object("Levels/Level 1/Corporal")->getComponent<AI>(); }
    engine::GameObject& player() { return *s.f.runtime().find("Player"); }
    // The player looks at the soldier's chest and presses the use key.
    void use(AI& at) {
        engine::Transform* chest = at.transform().find("Model/Hips/Spine");
        s.f.object("View Pivot/Main Camera")->transform().lookAt(chest->position());
        engine::PhysicsWorld::of(s.f.runtime()).syncTransforms();
        s.tap(engine::Key::E);
    }
    ShippedLevel s;
};

TEST(ShippedSoldiers, TheRaidersSpotTheStillPlayerAndOpenFire) {
    Raid raid;
    ASSERT_TRUE(raid.s.f.shown(std::string(kWave).substr(0, std::string(kWave).size() - 1)));
    auto& vitals = *raid.player().getComponent<engine::kit::PlayerVitals>();
    const float before = vitals.hitPoints;
    raid.s.f.seconds(8);
    int engaged = 0;
    for (const char* name : {"Raider West", "Raider East", "Raider on Patrol"}) {
        AI& raider = raid.soldier(name);
        if (raider.getComponent<engine::kit::DamageReceiver>()->isDead()) continue;
        engaged += raider.mode() == AI::Mode::Attacking;
    }
    EXPECT_GE(engaged, 1);
    EXPECT_LT(vitals.hitPoints, before) << "rounds found the player";
    EXPECT_GT(vitals.hitPoints, 0) << "but not so many that a person could not answer";
}

TEST(ShippedSoldiers, TheCorporalFollowsOnUseAndHoldsOnTheNext) {
    Raid raid;
    // A fight comes before any order: the raiders are taken off, so he has only the player to mind.
    for (const char* name : {"Raider West", "Raider East", "Raider on Patrol"}) raid.soldier(name).gameObject().setActive(false);
    AI& corporal = raid.corporal();
    raid.s.f.seconds(1);
    // Close enough to speak to him.
    raid.player().transform().setPosition(corporal.transform().position() + Vec3(0, 0, -1.5f));
    raid.s.f.frames(2);
    raid.use(corporal);
    ASSERT_TRUE(corporal.followPlayer);

    raid.player().transform().setPosition({5, 0, -4});
    raid.s.f.seconds(6);
    const float near = glm::distance(corporal.transform().position(), raid.player().transform().position());
    EXPECT_LT(near, corporal.pickNextDestDist + 1) << "he came along";

    raid.use(corporal);
    ASSERT_FALSE(corporal.followPlayer);
    const Vec3 post = corporal.transform().position();
    raid.player().transform().setPosition({-5, 0, -6});
    raid.s.f.seconds(4);
    EXPECT_LT(glm::distance(corporal.transform().position(), post), 1.0f) << "he holds where he was told";
}

// Before any raider comes, through the props waves, the corporal answers the use key too: a player
// can take him along, or post him, while there is nothing yet to fight.
TEST(ShippedSoldiers, TheCorporalComesAlongBeforeTheRaid) {
    ShippedLevel s(1);
    s.start();
    engine::GameObject* man = s.f.object("Levels/Level 1/Corporal");
    ASSERT_NE(man, nullptr);
    ASSERT_TRUE(man->activeInHierarchy()) << "on duty from the start";
    AI& corporal = *man->getComponent<AI>();
    engine::GameObject& player = *s.f.runtime().find("Player");
    player.transform().setPosition(corporal.transform().position() + Vec3(0, 0, -1.5f));
    s.f.frames(2);
    s.f.object("View Pivot/Main Camera")->transform().lookAt(corporal.transform().find("Model/Hips/Spine")->position());
    engine::PhysicsWorld::of(s.f.runtime()).syncTransforms();
    s.tap(engine::Key::E);
    ASSERT_TRUE(corporal.followPlayer);
    player.transform().setPosition({4, 0, -3});
    s.f.seconds(6);
    EXPECT_LT(glm::distance(corporal.transform().position(), player.transform().position()), corporal.pickNextDestDist + 1);
    EXPECT_FALSE(s.f.shown(std::string(kWave).substr(0, std::string(kWave).size() - 1))) << "still the first wave";
}

}  // namespace
