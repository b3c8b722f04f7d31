#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/PrefsManager.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "level/GameplayFixture.h"
#include "level/Level.h"
#include "level/LevelsController.h"
#include "level/UIController.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/npc/DamageReceiver.h"
#include "platform/kit/WeaponRack.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/Prefs.h"
#include "props/BottleThrow.h"
#include "props/destruction.h"

using level_test::GameplayFixture;

// The shipped gameplay scene (data/scenes/Gameplay.json), played from the briefing to the end
// through its own HUD buttons, its kit weapon and its real props.
namespace {

// Gives the middle of the collider's box, as the object's origin need not lie inside the prop. A
// box from y 0.8 to y 1.0 gives 0.9. A collider outside the physics world can't be hit, so that is
// reported at once and not as a missed shot.
engine::Vec3 colliderCentre(engine::GameObject& object) {
    auto* collider = object.getComponent<engine::Collider>();
    if (!collider || !collider->inWorld()) throw std::logic_error(object.name() + " has no collider in the world");
    engine::Vec3 min, max;
    collider->bounds(min, max);
    return (min + max) * 0.5f;
}

// The order in the constructor matters. The fixture f opens the prefs scope that setCurrentLevel
// then writes to, and the physics world and the level number must both be in place before load()
// builds the scene.
struct ShippedLevel {
    explicit ShippedLevel(int level) : f(STEADY_DATA) {
        engine::PhysicsWorld::of(f.runtime());
        PrefsManager::setCurrentLevel(level);
        f.load();
    }

    engine::kit::KitWeapon& weapon() const {
        engine::kit::KitWeapon* w = f.controller().player->currentWeapon();
        if (!w) throw std::logic_error("no weapon in hand");
        return *w;
    }
    engine::GameObject& eye() const { return *f.object("View Pivot/Main Camera"); }

    // The extra frame lets the start take effect before the test looks at the scene.
    void start() {
        f.press("HUD/StartDialog/Panel/Start");
        f.frames(1);
    }

    // The targets a wave holds: its breakable props, less those the player must spare.
    std::vector<engine::GameObject*> targets(const std::string& wave) const {
        // The loop looks at direct children of the wave, so a prop nested deeper would be neither
        // listed nor shot.
        std::vector<engine::GameObject*> out;
        engine::GameObject* parent = f.object(wave);
        if (!parent) throw std::logic_error("no wave " + wave);
        for (engine::Transform* child : parent->transform().children())
            if (child->gameObject().getComponent<destruction>() && !child->gameObject().compareTag("NeverHit"))
                out.push_back(&child->gameObject());
        return out;
    }

    // Waits until the weapon is ready, then aims the player's camera at the target and fires.
    // The shot flies true: how a weapon scatters is its own tests' business.
    void shoot(engine::GameObject& target) {
        engine::kit::KitWeapon& w = weapon();
        // The wait is capped at 300 frames, five seconds at 60 a second, so a weapon that never
        // gets ready fails the test instead of hanging it. A reload has to fit within that time.
        for (int guard = 0; !w.canFire() && guard < 60 * 5; ++guard) f.frames(1);
        // A failed ASSERT_TRUE returns from shoot() alone; the caller goes on with its next step.
        ASSERT_TRUE(w.canFire()) << "the weapon never got ready";
        w.spread = 0;
        eye().transform().lookAt(colliderCentre(target));
        // The camera was turned by hand since the last frame, so the physics world is brought up
        // to date before the shot is fired.
        engine::PhysicsWorld::of(f.runtime()).syncTransforms();
        ASSERT_TRUE(w.fire());
        f.frames(1);
    }

    // The target list is taken once, before the first shot. EXPECT_TRUE lets the rest of the wave
    // be shot after a miss, so one run names each prop that stayed whole.
    void clearWave(const std::string& wave) {
        for (engine::GameObject* target : targets(wave)) {
            shoot(*target);
            EXPECT_TRUE(target->getComponent<destruction>()->isBroken()) << target->name() << " in " << wave;
        }
    }

    int starsShown(const std::string& panel) const {
        int n = 0;
        // Each star shown adds one. A panel that lacks one of the three makes shown() throw, so a
        // wrong path can't pass as zero stars.
        for (const char* star : {"/Star 1", "/Star 2", "/Star 3"}) n += f.shown(panel + star);
        return n;
    }

    GameplayFixture f;
};

TEST(ShippedGameplay, TheFirstLevelPlaysFromTheBriefingToItsCompletion) {
    ShippedLevel p(0);
    GameplayFixture& f = p.f;

    EXPECT_TRUE(f.shown("Environment"));
    EXPECT_TRUE(f.shown("HUD/StartDialog"));
    // Five seconds pass in the briefing at time scale 1, yet the clock below still reads the full
    // 90 seconds as "1 : 30". That shows it waits for the Start button.
    f.seconds(5);
    EXPECT_EQ(f.text("HUD/StartDialog/Panel/Briefing"), f.controller().currentLevel->LevelStartMessage);
    EXPECT_EQ(f.text("HUD/Clock/Time"), "1 : 30");
    EXPECT_EQ(f.text("HUD/Mission/Wave"), "1");
    EXPECT_EQ(f.text("HUD/Mission/Enemies"), "6");
    // The level's 40 bullets are split into a magazine of 10 and 30 in reserve.
    EXPECT_EQ(f.text("HUD/Magazine/Ammo"), "10/30");
    EXPECT_EQ(f.text("HUD/Vitals/Health"), "100");
    EXPECT_EQ(p.starsShown("HUD/Clock/Stars"), 3);
    EXPECT_FALSE(f.shown("Levels/Level 0/Wave 0"));
    EXPECT_FALSE(f.shown("Levels/Level 1"));
    EXPECT_EQ(f.timeScale(), 1);

    p.start();
    EXPECT_FALSE(f.shown("HUD/StartDialog"));
    EXPECT_TRUE(f.shown("Levels/Level 0/Wave 0"));
    EXPECT_TRUE(f.shown("HUD/WaveBanner"));
    EXPECT_EQ(f.text("HUD/WaveBanner/Text"), "WAVE 1 : BOTTLES");
    // Six props of the same item make one list entry with a count of 6, not six entries.
    ASSERT_EQ(f.hud().itemList.size(), 1u);
    EXPECT_EQ(f.hud().itemList[0].itemCount, 6);

    // The props settle on the tables and stay there until shot.
    f.seconds(2);
    for (engine::GameObject* target : p.targets("Levels/Level 0/Wave 0"))
        EXPECT_GT(target->transform().position().y, 0.75f) << target->name();

    // The empty first entry keeps the index equal to the wave number; the banner of wave 0 was
    // checked above.
    const std::vector<std::string> banners{"", "WAVE 2 : THE OFFICERS' MESS", "WAVE 3 : MARKET DAY"};
    for (int wave = 0; wave < 3; ++wave) {
        const std::string path = "Levels/Level 0/Wave " + std::to_string(wave);
        ASSERT_TRUE(f.shown(path)) << path;
        if (wave > 0) {
            EXPECT_FALSE(f.shown("Levels/Level 0/Wave " + std::to_string(wave - 1)));
            EXPECT_EQ(f.text("HUD/WaveBanner/Text"), banners[static_cast<size_t>(wave)]);
            // Gives the props of the new wave time to come to rest before they are aimed at.
            f.seconds(1);
        }
        EXPECT_EQ(f.text("HUD/Mission/Wave"), std::to_string(wave + 1));
        p.clearWave(path);
        EXPECT_FALSE(LevelsController::isGameOver) << path;
    }
    // Waves count from 0, so 3 is one past the last of the three.
    EXPECT_EQ(f.controller().levelsWave, 3);
    EXPECT_TRUE(LevelsController::isLevelComplete);

    f.seconds(2);
    EXPECT_TRUE(f.shown("HUD/CompleteDialog"));
    EXPECT_FALSE(f.shown("HUD/GameOverDialog"));
    EXPECT_EQ(p.starsShown("HUD/CompleteDialog/Panel/Stars"), 3);
    EXPECT_EQ(f.text("HUD/CompleteDialog/Panel/Cash"), "300");
    const int left = f.controller().levelsTime;
    EXPECT_GT(left, 50);
    // The clock holds the time left while the dialog shows the time used. With 62 left, 28 were
    // used and the text is "0 : 28".
    const int used = 90 - left;
    EXPECT_EQ(f.text("HUD/CompleteDialog/Panel/UsedTime"), std::to_string(used / 60) + " : " + std::to_string(used % 60));
    // 40 less 17 is 23, which after one reload of 10 is "3/20". A slash at index 1 means a
    // magazine count of one digit.
    EXPECT_EQ(f.text("HUD/Magazine/Ammo").find("/"), 1u) << "17 shots of 40 leave rounds in hand";
    f.seconds(1.5f);
    EXPECT_EQ(f.timeScale(), 0);

    EXPECT_EQ(PrefsManager::getLevelCompleteStatus(0), PrefsManager::completed);
    EXPECT_EQ(PrefsManager::getCurrentLevelStatus(1), PrefsManager::unLocked);
    EXPECT_EQ(PrefsManager::getLevelsStars(0), 3);
    // For this countdown level the best time is stored as the time left, not the time used.
    EXPECT_EQ(PrefsManager::getLevelBestTime(0), left);
    // The fixture has its own saved data, so the balance holds nothing but what this level paid.
    EXPECT_EQ(PrefsManager::getTotalCash(), 300);
    EXPECT_EQ(f.count("level_0_completed"), 1);
    EXPECT_EQ(f.count("level_0_failed"), 0);

    // Next goes back to the menu.
    f.press("HUD/CompleteDialog/Panel/Next");
    EXPECT_TRUE(f.shown("HUD/Loading"));
    // The scene does not change within the press itself: the gameplay HUD was still there for the
    // check above.
    f.frames(3);
    EXPECT_EQ(f.activeSceneName(), "Main");
}

TEST(ShippedGameplay, TheDepotLevelCountsUpAndFailsWhenTheColonelsVaseBreaks) {
    {
        ShippedLevel p(1);
        GameplayFixture& f = p.f;
        EXPECT_EQ(f.text("HUD/Clock/Time"), "0 : 0");
        p.start();
        f.seconds(2);
        p.clearWave("Levels/Level 1/Wave 0");
        EXPECT_TRUE(f.shown("Levels/Level 1/Wave 1"));
        f.seconds(2);
        p.clearWave("Levels/Level 1/Wave 1");
        // The raiders come over the yard; each falls to a shot in the chest (unless the
        // corporal got him first).
        EXPECT_TRUE(f.shown("Levels/Level 1/Wave 2"));
        f.seconds(1);
        for (const char* raider : {"Raider West", "Raider East", "Raider on Patrol"}) {
            engine::GameObject& soldier = *f.object(std::string("Levels/Level 1/Wave 2/") + raider);
            auto* receiver = soldier.getComponent<engine::kit::DamageReceiver>();
            if (!receiver->isDead()) p.shoot(soldier.transform().find("Model/Hips/Spine")->gameObject());
            EXPECT_TRUE(receiver->isDead()) << raider;
        }
        f.seconds(2);
        EXPECT_TRUE(f.shown("HUD/CompleteDialog"));
        EXPECT_FALSE(LevelsController::isGameOver);
        EXPECT_EQ(PrefsManager::getLevelCompleteStatus(1), PrefsManager::completed);
        EXPECT_EQ(f.text("HUD/CompleteDialog/Panel/UsedTime"), std::to_string(f.controller().levelsTime) + " sec");
    }
    {
        ShippedLevel p(1);
        GameplayFixture& f = p.f;
        p.start();
        f.seconds(2);
        p.clearWave("Levels/Level 1/Wave 0");
        f.seconds(2);
        p.shoot(*f.object("Levels/Level 1/Wave 1/Colonel's vase"));
        EXPECT_TRUE(LevelsController::isGameOver);
        EXPECT_TRUE(f.shown("HUD/GameOverDialog"));
        EXPECT_EQ(f.text("HUD/GameOverDialog/Panel/Reason"), "You hit the Colonel's vase");
    }
}

TEST(ShippedGameplay, TheThrowingLevelIsWonByShootingTheBottlesInTheAir) {
    ShippedLevel p(2);
    GameplayFixture& f = p.f;
    p.start();
    EXPECT_TRUE(f.shown("HUD/Bottles Panel"));
    EXPECT_EQ(f.text("HUD/Bottles Panel/Bottles"), "2") << "two misses forgiven, the third landing ends the drill";

    std::vector<BottleThrow*> hands;
    for (const char* thrower : {"Thrower Left", "Thrower Right"})
        hands.push_back(f.object(std::string("Levels/Level 2/Wave 0/") + thrower)->getComponent<BottleThrow>());
    int shot = 0;
    for (int frame = 0; frame < 60 * 90 && !LevelsController::isLevelComplete && !LevelsController::isGameOver; ++frame) {
        for (BottleThrow* hand : hands) {
            engine::GameObject* bottle = hand->Bottleobj.get();
            auto* prop = bottle ? bottle->getComponent<destruction>() : nullptr;
            auto* collider = bottle ? bottle->getComponent<engine::Collider>() : nullptr;
            // A bottle let go of and flying with its collider, before it can land.
            if (!prop || prop->isBroken() || bottle->transform().parent() || !collider || !collider->inWorld()) continue;
            p.shoot(*bottle);
            shot += prop->isBroken();
        }
        f.frames(1);
    }
    EXPECT_EQ(shot, 6);
    EXPECT_TRUE(LevelsController::isLevelComplete);
    EXPECT_EQ(f.controller().throwerBottles, 3) << "no bottle landed";
    f.seconds(2);
    EXPECT_TRUE(f.shown("HUD/CompleteDialog"));
    EXPECT_EQ(PrefsManager::getLevelCompleteStatus(2), PrefsManager::completed);
}

// The weapon table arms the rack: the selected primary is the weapon in hand, with the table's
// magazine and the level's bullets, and every weapon the armoury sells has its slot.
TEST(ShippedGameplay, TheSelectedPrimaryIsArmedFromTheWeaponTable) {
    struct Case { int gun; int magazine; float fireInterval; bool imageZoom; const char* ammo; };
    // The ammo texts split the same 40 bullets by magazine size: 5 + 35, 10 + 30 and 30 + 10.
    for (const Case c : {Case{0, 5, 1.1f, true, "5/35"}, Case{1, 10, 0.3f, false, "10/30"}, Case{3, 30, 0.08f, false, "30/10"}}) {
        GameplayFixture f(STEADY_DATA);
        engine::PhysicsWorld::of(f.runtime());
        // Comes after the fixture has opened its own prefs and before load(), which must find the
        // choice already saved.
        PrefsManager::setSelectedGun(c.gun);
        f.load();
        engine::kit::KitWeapon& w = *f.controller().player->currentWeapon();
        EXPECT_EQ(f.controller().player->currentWeaponIndex(), c.gun);
        EXPECT_EQ(w.bulletsToReload, c.magazine) << c.gun;
        EXPECT_FLOAT_EQ(w.fireInterval, c.fireInterval) << c.gun;
        EXPECT_EQ(w.imageZoom, c.imageZoom) << c.gun;
        EXPECT_EQ(f.text("HUD/Magazine/Ammo"), c.ammo) << c.gun;
        for (int slot : {0, 1, 2, 3, 4, 5, 6, 7, 8}) EXPECT_NE(f.controller().player->weaponAt(slot), nullptr) << slot;
    }
}

}  // namespace

TEST(ShippedMenus, TheSplashHandsOverToTheMenuFromWhichTheFirstLevelStarts) {
    GameplayFixture f(STEADY_DATA);
    engine::PhysicsWorld::of(f.runtime());
    // A later run: the consent question was answered before, so the splash waits its three seconds.
    engine::Prefs::store().setInt("isConsentYes", 1);
    ASSERT_TRUE(f.runtime().scenes().loadSceneNow("Splash"));
    f.seconds(2.5f);
    EXPECT_EQ(f.activeSceneName(), "Splash");
    f.seconds(1);
    EXPECT_EQ(f.activeSceneName(), "Main");

    f.press("Canvas/Body/Main Menu/Play");
    f.frames(2);
    f.press("Canvas/Body/Armoury/Body/Primary/Entry 1/Next");
    f.frames(2);
    f.press("Canvas/Body/Level Selection/Level 1");
    EXPECT_TRUE(f.shown("Canvas/Loading"));
    f.seconds(2);
    EXPECT_EQ(f.activeSceneName(), "Gameplay");
    EXPECT_TRUE(f.shown("HUD/StartDialog"));
}
