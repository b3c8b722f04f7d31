#include <gtest/gtest.h>

#include <string>

#include "core/PrefsManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "level/LevelsController.h"
#include "level/UIController.h"
#include "platform/anim/Animator.h"
#include "platform/kit/KitLayers.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/WeaponRack.h"
#include "platform/kit/npc/DamageReceiver.h"
#include "platform/kit/player/HitMarker.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "props/PropsFixture.h"
#include "soldiers/AI.h"
#include "soldiers/CharacterRagdollControll.h"
#include "support/AllocationCounter.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using engine::kit::DamageReceiver;
using level_test::LevelSetup;
using level_test::WaveSetup;
using props_test::PropsFixture;

constexpr const char* kEnemy = "soldiers/enemy_rifleman";
constexpr const char* kFriendly = "soldiers/friendly_rifleman";

GameObject& part(GameObject& soldier, const std::string& path) {
    engine::Transform* t = soldier.transform().find("Model/Hips" + (path.empty() ? "" : "/" + path));
    if (!t) throw std::logic_error("no body part " + path);
    return t->gameObject();
}

DamageReceiver& receiver(GameObject& soldier) { return *soldier.getComponent<DamageReceiver>(); }
CharacterRagdollControll& ragdoll(GameObject& soldier) {
    return *part(soldier, "").transform().parent()->gameObject().getComponent<CharacterRagdollControll>();
}

// The player's shots on each part of either side's soldier: an enemy falls to any of them and
// counts once, a headshot before the kill; a friendly fails the level wherever it is hit.
TEST(SoldierBody, APlayersShotFellsAnEnemyAnywhereAndOnlyTheHeadIsAHeadshot) {
    struct Case {
        const char* prefab;
        const char* part;
        bool headshot, fails;
    };
    const Case cases[] = {
        {kEnemy, "Spine/Head", true, false},       {kEnemy, "Spine", false, false},
        {kEnemy, "", false, false},                {kEnemy, "Spine/ArmL", false, false},
        {kEnemy, "ThighR/ShinR", false, false},    {kFriendly, "Spine/Head", false, true},
        {kFriendly, "Spine/ArmR/ForearmR", false, true},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.prefab) + " " + c.part;
        PropsFixture level(WaveSetup{.targets = 2});
        level.load();
        GameObject& soldier = level.place(c.prefab, {0, 0, 8});
        GameObject& marks = level.runtime().createObject("Marks");
        auto& marker = level.runtime().createObject("Hit Marker").addComponent<engine::kit::HitMarker>();
        marker.marks.reset(&marks);
        marker.rack.reset(level.controller().player.get());
        level.start();
        ASSERT_TRUE(level.shoot(part(soldier, c.part))) << what;
        EXPECT_TRUE(marker.showingKill()) << what;
        EXPECT_EQ(marker.showingHeadshot(), c.headshot) << what;
        EXPECT_EQ(receiver(soldier).isDead(), !c.fails) << what;
        EXPECT_EQ(level.controller().wavesEnemy, c.fails ? 2 : 1) << what;
        EXPECT_EQ(level.controller().levelsHeadshot, c.headshot ? 1 : 0) << what;
        EXPECT_EQ(level.hud().headShotEffect->activeSelf(), c.headshot) << what;
        EXPECT_EQ(LevelsController::isGameOver, c.fails) << what;
        if (c.fails) {
            EXPECT_EQ(level.gameOverText(), "You Hit the Man Avoid firing at them") << what;
        }
        const auto outcome = level.weapon().targetHitOutcome();
        EXPECT_EQ(outcome, c.headshot ? engine::kit::ShotOutcome::Headshot : engine::kit::ShotOutcome::Kill) << what;
        level.frames(1);
        EXPECT_TRUE(ragdoll(soldier).limp()) << what << ": the body drops on the next frame";
    }
}

// The headshot quota of the last wave: one headshot, however often the fallen head is shot
// again, completes the level and is paid once by the completion step.
TEST(SoldierBody, AHeadshotCountsOnceTowardTheQuotaAndIsPaidAtCompletion) {
    PropsFixture level(std::vector{LevelSetup{.waves = {WaveSetup{.targets = 1}}, .headShotCount = 1,
                                              .cashFor1Star = 100, .rewardFor1HeadShot = 250}});
    level.load();
    GameObject& soldier = level.place(kEnemy, {0, 0, 8});
    level.start();
    const int cashBefore = PrefsManager::getTotalCash();
    GameObject& head = part(soldier, "Spine/Head");
    const Vec3 aim = props_test::colliderCentre(head);
    ASSERT_TRUE(level.shoot(head));
    level.seconds(1.2f);
    level.shootAt(aim);  // through the fallen body: nothing there counts any more
    EXPECT_EQ(level.controller().levelsHeadshot, 1);
    EXPECT_TRUE(LevelsController::isLevelComplete);
    EXPECT_FALSE(LevelsController::isGameOver);
    level.seconds(2);
    EXPECT_EQ(PrefsManager::getTotalCash() - cashBefore, level.controller().levelsStar * 100 + 250);
}

// Without a headshot the same level ends in the headshot failure.
TEST(SoldierBody, AKillElsewhereLeavesTheQuotaShort) {
    PropsFixture level(std::vector{LevelSetup{.waves = {WaveSetup{.targets = 1}}, .headShotCount = 1}});
    level.load();
    GameObject& soldier = level.place(kEnemy, {0, 0, 8});
    level.start();
    ASSERT_TRUE(level.shoot(part(soldier, "Spine")));
    EXPECT_FALSE(LevelsController::isLevelComplete);
    EXPECT_EQ(level.gameOverText(), "Take 1 Enemy With Headshot");
}

// Another soldier's round counts by the part it strikes; the part writes its log line.
TEST(SoldierBody, RoundsFromOtherSoldiersCountByTheirHitLocation) {
    struct Case {
        const char* part;
        float left;  // of 100 hit points after a 12-point round
    };
    for (const Case c : {Case{"Spine/Head", 52}, Case{"Spine", 88}, Case{"", 88}, Case{"Spine/ArmL", 94},
                         Case{"ThighL", 91}, Case{"ThighL/ShinL", 92.8f}}) {
        PropsFixture level(WaveSetup{.targets = 2});
        level.load();
        GameObject& soldier = level.place(kEnemy, {0, 0, 8});
        level.start();
        engine::LogCapture log;
        receiver(soldier).ApplyDamageAt(part(soldier, c.part), 12, {0, 0, 1}, {0, 1, 0}, nullptr, false, false);
        EXPECT_FLOAT_EQ(receiver(soldier).hitPoints, c.left) << c.part;
        EXPECT_TRUE(log.contains("InsideApplyDamage")) << c.part;
        EXPECT_FALSE(LevelsController::isGameOver) << c.part;
    }
}

// A character of a single rigid body has no ragdoll to drop into: shot, it fails the level and
// stays as it stands.
TEST(SoldierBody, ACharacterOfOneBodyNeverGoesLimp) {
    PropsFixture level(WaveSetup{.targets = 2});
    level.load();
    GameObject& statue = level.runtime().createObject("Sentry");
    statue.setActive(false);
    statue.setLayer(engine::kit::KitWeapon::targetLayer);
    statue.transform().setPosition({0, 1, 8});
    statue.addComponent<engine::BoxCollider>().size = {0.5f, 1.8f, 0.4f};
    auto& body = statue.addComponent<engine::Rigidbody>();
    body.isKinematic = true;
    auto& ragdoll = statue.addComponent<CharacterRagdollControll>();
    statue.setActive(true);
    level.start();
    ASSERT_TRUE(level.shoot(statue));
    EXPECT_EQ(level.gameOverText(), "You Hit the Man Avoid firing at them");
    level.seconds(1);
    EXPECT_TRUE(body.isKinematic);
    EXPECT_NEAR(statue.transform().position().y, 1, 1e-4f);
    EXPECT_FALSE(ragdoll.limp());
}

// A soldier killed by others drops too, pushed the way the round went, and only its receiver
// reports the death.
TEST(SoldierBody, ASoldierKilledByOthersFallsTheWayTheRoundWent) {
    PropsFixture level(WaveSetup{.targets = 2});
    level.load();
    GameObject& soldier = level.place(kEnemy, {0, 0, 8});
    level.start();
    for (int i = 0; i < 2; ++i)
        receiver(soldier).ApplyDamageAt(part(soldier, "Spine/Head"), 60, {1, 0, 0}, {-5, 1, 8}, nullptr, false, false);
    ASSERT_TRUE(receiver(soldier).isDead());
    EXPECT_EQ(level.controller().wavesEnemy, 1);
    EXPECT_EQ(level.controller().levelsHeadshot, 0);
    level.seconds(3);
    EXPECT_GT(part(soldier, "").transform().position().x, 0.1f);
}

// The ragdoll takes over from the pose the soldier stood in, keeps the shot's push (away from
// the shooter, along +z), lies down within a body's length of where it stood and comes to rest.
TEST(SoldierBody, TheRagdollDropsWhereTheSoldierStoodAndSettles) {
    PropsFixture level(WaveSetup{.targets = 2});
    level.load();
    GameObject& soldier = level.place(kEnemy, {2, 0, 14});
    level.start();
    GameObject& hips = part(soldier, "");
    GameObject& head = part(soldier, "Spine/Head");
    const Vec3 hipsBefore = hips.transform().position();
    const Vec3 headBefore = head.transform().position();
    ASSERT_TRUE(level.shoot(part(soldier, "Spine")));
    level.frames(2);
    EXPECT_LT(glm::distance(hips.transform().position(), hipsBefore), 0.1f) << "no jump at the switch";
    EXPECT_LT(glm::distance(head.transform().position(), headBefore), 0.1f);
    level.seconds(0.25f);
    EXPECT_GT(head.transform().position().z, headBefore.z + 0.1f) << "the shot's push, away from the shooter";
    level.seconds(4);
    const Vec3 hipsAfter = hips.transform().position();
    const Vec3 headAfter = head.transform().position();
    EXPECT_LT(headAfter.y, 0.5f) << "lying down";
    EXPECT_LT(hipsAfter.y, 0.5f);
    EXPECT_LT(glm::distance(Vec3(hipsAfter.x, 0, hipsAfter.z), Vec3(2, 0, 14)), 1.5f);
    for (const auto& body : ragdoll(soldier).bodies) {
        ASSERT_TRUE(body);
        EXPECT_EQ(body->gameObject().layer(), engine::kit::kRagdollLayer);
        EXPECT_LT(glm::length(body->velocity()), 0.05f) << body->gameObject().name() << " still moving";
    }
}

// A fallen soldier's body no longer stops a shot: the soldier behind it takes the next one.
TEST(SoldierBody, AFallenBodyDoesNotShieldTheSoldierBehindIt) {
    PropsFixture level(WaveSetup{.targets = 3});
    level.load();
    GameObject& front = level.place(kEnemy, {0, 0, 5});
    GameObject& back = level.place(kEnemy, {0, 0, 8});
    level.start();
    const Vec3 aim = props_test::colliderCentre(part(front, "Spine"));
    ASSERT_TRUE(level.shoot(part(front, "Spine")));
    ASSERT_TRUE(receiver(front).isDead());
    ASSERT_FALSE(receiver(back).isDead());
    level.seconds(1.5f);
    // Straight through where the first one stood, to the second's chest behind it.
    level.shootAt(aim + (props_test::colliderCentre(part(back, "Spine")) - aim) * 0.5f);
    EXPECT_TRUE(receiver(back).isDead());
    EXPECT_EQ(level.controller().wavesEnemy, 1);
}

// "AnimState" chooses the pose, blended over a quarter second rather than jumped to; the attack
// trigger plays the shot and returns to aiming, raising "FireState" as the rifle kicks.
TEST(SoldierBody, AnimStateDrivesThePoseWithBlendedTransitions) {
    PropsFixture level(WaveSetup{.targets = 2});
    level.load();
    GameObject& soldier = level.place(kEnemy, {0, 0, 8});
    level.start();
    engine::Animator& animator = *part(soldier, "").transform().parent()->gameObject().getComponent<engine::Animator>();
    engine::Transform& rifle = part(soldier, "Spine/Rifle").transform();
    struct Case {
        int animState;
        const char* state;
    };
    for (const Case c : {Case{1, "Walk"}, Case{2, "Run"}, Case{3, "Aim"}, Case{0, "Idle"}}) {
        const Vec3 from = rifle.localPosition();
        animator.setInteger("AnimState", c.animState);
        level.frames(2);
        EXPECT_TRUE(animator.getCurrentStateInfo().isName(c.state)) << c.animState;
        const Vec3 early = rifle.localPosition();
        level.seconds(0.5f);
        const Vec3 settled = rifle.localPosition();
        if (glm::distance(from, settled) > 0.05f) {
            EXPECT_LT(glm::distance(from, early), 0.5f * glm::distance(from, settled)) << c.state << " jumped";
        }
    }
    animator.setInteger("AnimState", 3);
    level.seconds(0.5f);
    animator.setTrigger("Attack");
    level.frames(2);
    EXPECT_TRUE(animator.getCurrentStateInfo().isName("Shoot"));
    level.seconds(0.4f);
    EXPECT_EQ(animator.getInteger("FireState"), 1);
    level.seconds(0.6f);
    EXPECT_TRUE(animator.getCurrentStateInfo().isName("Aim"));
    EXPECT_EQ(animator.getInteger("FireState"), 0);
}

// Once a wave of soldiers has warmed up, their poses, blends and falls allocate nothing.
TEST(SoldierBody, PosesBlendsAndFallsAllocateNothingOnceWarm) {
    PropsFixture level(WaveSetup{.targets = 9});
    level.load();
    std::vector<GameObject*> soldiers;
    for (int i = 0; i < 6; ++i) soldiers.push_back(&level.place(i % 2 ? kFriendly : kEnemy, {i * 2.0f - 5, 0, 12}));
    level.start();
    auto animator = [&](int i) {
        return part(*soldiers[static_cast<size_t>(i)], "").transform().parent()->gameObject().getComponent<engine::Animator>();
    };
    for (int state = 0; state < 4; ++state) {
        for (int i = 0; i < 6; ++i) animator(i)->setInteger("AnimState", (state + i) % 4);
        level.seconds(0.5f);
    }
    ragdoll(*soldiers[4]).drop({0, 1.3f, 12}, {0, 0, 20});
    level.seconds(1);
    allocation_test::allocations = 0;
    allocation_test::counting = true;
    for (int state = 0; state < 8; ++state) {
        for (int i = 0; i < 4; ++i) animator(i)->setInteger("AnimState", (state + i) % 4);
        if (state == 2) animator(1)->setTrigger("Attack");
        if (state == 4) ragdoll(*soldiers[5]).drop({2, 1.3f, 12}, {0, 0, 20});
        level.seconds(0.4f);
    }
    allocation_test::counting = false;
    EXPECT_EQ(allocation_test::allocations, 0);
}

}  // namespace
