#include <gtest/gtest.h>

#include "level/LevelsController.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/scene_io/SceneIo.h"
#include "props/BottleMan.h"
#include "props/BottleThrow.h"
#include "props/PropsFixture.h"
#include "props/ReleaseBottle.h"
#include "props/destruction.h"

using props_test::PropsFixture;
using level_test::WaveSetup;
using Kind = Constants::ItemId;

namespace {

// A bottle level with one thrower per position, 4 m in front of the player and facing sideways
// (+X), throwing from a 3 m wall so the bottle is in the air long enough to be shot. The thrower
// is pitched up by its throw angle, as in the shipped level; its figure stands upright.
struct BottleLevel {
    BottleLevel(std::vector<engine::Vec3> at, int landings, float delay = 1)
        : level(WaveSetup{.targets = 50, .throwedBottles = landings}, LevelMode::BottleThrow) {
        level.load();
        for (const auto& position : at) {
            engine::GameObject& thrower = level.place("props/bottle_thrower", position);
            thrower.transform().setEulerAngles({-60, 90, 0});
            thrower.getComponent<ReleaseBottle>()->NextTimeSpawn = {delay, delay};
            // As the level does while it loads: the bottles are built now, asleep.
            thrower.getComponent<BottleThrow>()->PrepareForPlay();
            throwers.push_back(&thrower);
        }
        level.start();
    }
    BottleThrow& hand(int i = 0) const { return *throwers[static_cast<size_t>(i)]->getComponent<BottleThrow>(); }
    // Runs until the thrower lets go of a bottle; the bottle then flies with its collider.
    engine::GameObject& untilReleased(int i = 0) {
        BottleThrow& t = hand(i);
        engine::GameObject* held = nullptr;
        for (int guard = 0; guard < 60 * 20; ++guard) {
            if (engine::GameObject* b = t.Bottleobj.get()) {
                if (b->transform().parent()) held = b;
                else if (b == held) return *b;
            }
            level.frames(1);
        }
        throw std::runtime_error("no bottle released");
    }
    bool reacts(int i, std::string_view state) {
        auto* animator = throwers[static_cast<size_t>(i)]->getComponent<engine::Animator>();
        for (int guard = 0; guard < 60 * 4; ++guard, level.frames(1))
            if (animator->getCurrentStateInfo().isName(state)) return true;
        return false;
    }

    PropsFixture level;
    std::vector<engine::GameObject*> throwers;
};

TEST(BottleThrow, TheHeldBottleRidesTheHandWithItsColliderOffAndFliesOnceReleased) {
    BottleLevel b({{-1, 3, 6}}, 3);
    BottleThrow& hand = b.hand();
    for (int guard = 0; !hand.Bottleobj && guard < 60 * 10; ++guard) b.level.frames(1);
    engine::GameObject* bottle = hand.Bottleobj.get();
    ASSERT_NE(bottle, nullptr);
    EXPECT_EQ(bottle->transform().parent(), &hand.parentBone->transform());
    ASSERT_NE(bottle->getComponent<engine::Collider>(), nullptr);
    EXPECT_FALSE(bottle->getComponent<engine::Collider>()->inWorld());
    // Only the bottle in the hand is listed, not those still waiting asleep.
    EXPECT_EQ(b.level.listed(Kind::bottle), 1);
    EXPECT_EQ(bottle->getComponent<destruction>()->thowerAnimator.get(),
              b.throwers[0]->getComponent<engine::Animator>());

    engine::GameObject& flying = b.untilReleased();
    EXPECT_EQ(&flying, bottle);
    // The throw moves the figure, never the thrower off the spot the level put it on; the bottle
    // leaves from its hand.
    EXPECT_LT(glm::length(b.throwers[0]->transform().position() - engine::Vec3(-1, 3, 6)), 1e-4f);
    EXPECT_LT(glm::length(flying.transform().position() - engine::Vec3(-1, 4.5f, 6)), 1.0f);
    EXPECT_EQ(flying.transform().localScale(), engine::Vec3(0.5f));
    ASSERT_NE(flying.getComponent<engine::Collider>(), nullptr);
    b.level.frames(3);
    EXPECT_TRUE(flying.getComponent<engine::Collider>()->inWorld());
    EXPECT_GT(flying.transform().position().x, -1.0f + 0.2f) << "thrown along the thrower's forward axis";
}

TEST(BottleThrow, ABottleShotInTheAirCountsAndOneThatLandsUsesUpTheAllowance) {
    // Throws far enough apart that each bottle lands before the next leaves the hand.
    BottleLevel b({{-1, 3, 6}}, 2, 4);
    engine::GameObject& first = b.untilReleased();
    b.level.frames(6);
    ASSERT_TRUE(b.level.shoot(first));
    EXPECT_TRUE(first.getComponent<destruction>()->isBroken());
    EXPECT_EQ(b.level.controller().wavesEnemy, 49);
    EXPECT_EQ(b.level.controller().throwerBottles, 2);
    EXPECT_TRUE(b.reacts(0, "Rude"));

    engine::GameObject& second = b.untilReleased();
    for (int guard = 0; !second.getComponent<destruction>()->isBroken() && guard < 60 * 5; ++guard) b.level.frames(1);
    EXPECT_EQ(b.level.controller().throwerBottles, 1);
    EXPECT_EQ(b.level.controller().wavesEnemy, 49);
    EXPECT_FALSE(LevelsController::isGameOver);
    EXPECT_TRUE(b.reacts(0, "Victory"));

    engine::GameObject& third = b.untilReleased();
    for (int guard = 0; !third.getComponent<destruction>()->isBroken() && guard < 60 * 5; ++guard) b.level.frames(1);
    EXPECT_EQ(b.level.controller().throwerBottles, 0);
    EXPECT_TRUE(LevelsController::isGameOver);
    EXPECT_EQ(b.level.gameOverText(), "Bottle Fell on the Ground");
}

// A bottle in flight is small and quick: a shot that passes it within a hand's breadth breaks it
// too, one that passes wider does not, and the bottle still in the hand cannot be hit at all.
TEST(BottleThrow, AShotCloseByBreaksAFlyingBottleButNotAWideOneOrOneInTheHand) {
    BottleLevel b({{-1, 3, 6}}, 3, 2);
    BottleThrow& hand = b.hand();
    for (int guard = 0; !hand.Bottleobj && guard < 60 * 10; ++guard) b.level.frames(1);
    engine::GameObject* held = hand.Bottleobj.get();
    ASSERT_NE(held, nullptr);
    ASSERT_TRUE(b.level.shootAt(held->transform().position()));
    EXPECT_FALSE(held->getComponent<destruction>()->isBroken());

    for (const float aside : {0.15f, 0.35f}) {
        SCOPED_TRACE(aside);
        engine::GameObject& flying = b.untilReleased();
        b.level.frames(6);
        ASSERT_TRUE(b.level.shootAt(props_test::colliderCentre(flying) - engine::Vec3(aside, 0, 0)));
        EXPECT_EQ(flying.getComponent<destruction>()->isBroken(), aside < 0.2f);
    }
}

TEST(BottleThrow, TwoThrowersShareOnePendingThrow) {
    BottleLevel b({{-1, 3, 6}, {-1, 3, 9}}, 50, 2);
    auto* first = b.throwers[0]->getComponent<ReleaseBottle>();
    auto* second = b.throwers[1]->getComponent<ReleaseBottle>();
    int most = 0, bothThrew = 0, scheduled = 0;
    bool threw[2] = {false, false};
    bool pending[2] = {false, false};
    for (int frame = 0; frame < 60 * 16; ++frame) {
        b.level.frames(1);
        const bool now[2] = {first->isInvoking("CallAnimation"), second->isInvoking("CallAnimation")};
        most = std::max(most, int(now[0]) + int(now[1]));
        for (int i = 0; i < 2; ++i) {
            threw[i] = threw[i] || b.hand(i).throwBottle;
            scheduled += now[i] && !pending[i];
            pending[i] = now[i];
        }
    }
    bothThrew = threw[0] && threw[1];
    EXPECT_EQ(most, 1);
    EXPECT_TRUE(bothThrew);
    // Each pending throw waits its 2 s delay before the next one can be scheduled.
    EXPECT_LE(scheduled, 8);
    EXPECT_GE(scheduled, 3);
}

TEST(BottleThrow, OnlyTheFirstFourTemplatesAreEverUsed) {
    BottleLevel b({{-1, 3, 6}}, 50);
    BottleThrow& hand = b.hand();
    auto extra = engine::loadPrefab(b.level.runtime(), "props/bottle");
    hand.bottleTemplates.push_back(extra);
    hand.bottleTemplates.push_back(extra);
    for (int i = 0; i < 40; ++i) {
        hand.PickUpBottle();
        EXPECT_TRUE(hand.Bottleobj->getComponent<destruction>()->isThrowerBottle) << i;
        b.level.runtime().destroy(*hand.Bottleobj);
    }
}

TEST(BottleMan, ShowsTheBottleHudOnlyForAThrowingMan) {
    for (bool isMan : {true, false}) {
        engine::Runtime runtime;
        engine::GameObject& hud = runtime.createObject("Bottles left");
        hud.setActive(false);
        engine::GameObject& man = runtime.createObject("Man");
        man.setActive(false);
        auto& bottleMan = man.addComponent<BottleMan>();
        bottleMan.isMan = isMan;
        bottleMan.throwUiObj.reset(&hud);
        man.setActive(true);
        runtime.frame(1.0f / 60);
        EXPECT_EQ(hud.activeSelf(), isMan);
    }
}

}  // namespace
