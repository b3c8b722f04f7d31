#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/PrefsManager.h"
#include "engine/GameObject.h"
#include "level/GameplayFixture.h"
#include "level/LevelsController.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/WeaponRack.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FontLibrary.h"
#include "props/BottleThrow.h"
#include "props/destruction.h"
#include "support/AllocationCounter.h"

using allocation_test::allocations;
using allocation_test::counting;
using level_test::GameplayFixture;
using level_test::kStep;

namespace {

// The shipped gameplay scene with the services a headless game has, each frame's allocations
// counted: only the game's own work is counted, never the test's look-ups between frames.
struct CountedLevel {
    explicit CountedLevel(int level) : f(STEADY_DATA) {
        engine::Runtime& runtime = f.runtime();
        engine::PhysicsWorld::of(runtime);
        engine::Renderer::install(runtime, std::make_unique<engine::render::NullBackend>(
                                               engine::render::NullBackend::Queues::Skip));
        engine::ui::EventSystem::install(runtime).setScreenSize(1280, 720);
        std::string error;
        auto fonts = engine::ui::FontLibrary::load(engine::ui::FontLibrary::systemFolder(), error, {false, {}});
        if (!fonts) throw std::runtime_error(error);
        engine::ui::FontLibrary::install(runtime, std::move(*fonts));
        PrefsManager::setCurrentLevel(level);
        f.load();
    }
    ~CountedLevel() { counting = false; }

    template <class Fn>
    void counted(Fn&& fn) {
        counting = measuring;
        fn();
        counting = false;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) counted([&] { f.runtime().frame(kStep); });
    }
    void seconds(float s) { frames(static_cast<int>(s / kStep + 0.5f)); }
    void press(const std::string& path) {
        auto* button = f.object(path)->getComponent<engine::ui::Button>();
        counted([&] { button->press(); });
        frames(1);
    }

    engine::kit::KitWeapon& weapon() const { return *f.controller().player->currentWeapon(); }

    void aimAt(engine::GameObject& target) {
        engine::Vec3 min, max;
        target.getComponent<engine::Collider>()->bounds(min, max);
        f.object("View Pivot/Main Camera")->transform().lookAt((min + max) * 0.5f);
        engine::PhysicsWorld::of(f.runtime()).syncTransforms();
    }

    // As a player: waits for the weapon, turns to the target over a few frames, fires.
    void shoot(engine::GameObject& target) {
        engine::kit::KitWeapon& w = weapon();
        for (int guard = 0; !w.canFire() && guard < 60 * 5; ++guard) frames(1);
        w.spread = 0;
        // A few frames of tracking the target (a thrown bottle keeps moving), then the shot.
        for (int i = 0; i < 6; ++i) {
            aimAt(target);
            frames(1);
        }
        aimAt(target);
        counted([&] { (void)w.fire(); });
        frames(1);
    }

    std::vector<engine::GameObject*> targets(const std::string& wave) const {
        std::vector<engine::GameObject*> out;
        for (engine::Transform* child : f.object(wave)->transform().children())
            if (child->gameObject().getComponent<destruction>() && !child->gameObject().compareTag("NeverHit"))
                out.push_back(&child->gameObject());
        return out;
    }

    GameplayFixture f;
    bool measuring = false;
};

// Counts what one step of play allocates, as a name for the failure message.
struct Tally {
    std::vector<std::string> allocating;
    void check(const std::string& what, const std::function<void()>& step) {
        allocations = 0;
        step();
        if (allocations != 0) allocating.push_back(what + ": " + std::to_string(allocations.load()));
    }
};

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += "\n  " + line;
    return out;
}

// Three waves of bottles, vases and crockery shot down at a person's pace. The first break and
// a reload warm what grows to a level's high-water mark (the solver's arrays, the destroy queue)
// or is prepared on first use (a sound's buffer); after them, the briefing, aiming, shooting, breaking, fragments flying and being cleared allocate
// nothing. The shots that clear a wave bring the next wave's props up, whose HUD rows are built
// then, and are left out.
TEST(SteadyFrames, ShootingDownTheFirstLevelAllocatesNothing) {
    CountedLevel level(0);
    level.seconds(1);
    level.measuring = true;
    Tally tally;
    tally.check("the briefing", [&] { level.seconds(4); });
    level.press("HUD/StartDialog/Panel/Start");
    level.seconds(2);

    bool warm = false;
    for (int wave = 0; wave < 3; ++wave) {
        const std::string path = "Levels/Level 0/Wave " + std::to_string(wave);
        if (wave > 0) tally.check(path + " coming up", [&] { level.seconds(1); });
        const auto targets = level.targets(path);
        ASSERT_FALSE(targets.empty()) << path;
        for (std::size_t i = 0; i < targets.size(); ++i) {
            engine::GameObject& target = *targets[i];
            const std::string what = path + "/" + target.name();
            auto shot = [&] {
                level.shoot(target);
                level.seconds(0.5f);
            };
            if (!warm || i + 1 == targets.size()) shot();
            else tally.check(what, shot);
            EXPECT_TRUE(target.getComponent<destruction>()->isBroken()) << what;
            if (!warm) {
                // And a reload by hand, as a player tops up after the first shot: the weapon's
                // sounds and routines have all run once.
                level.weapon().reload();
                level.seconds(2);
            }
            warm = true;
        }
    }
    EXPECT_TRUE(LevelsController::isLevelComplete);
    EXPECT_TRUE(tally.allocating.empty()) << "allocated:" << joined(tally.allocating);
}

// Two throwers toss bottles into the air and the player shoots them down: the bottles fly, are
// hit and break in flight, their pieces fall and are cleared. After the first bottle none of
// that allocates. A thrower taking up a new bottle builds it from its prefab and gives it a
// collider as it lets go; those frames are left out.
TEST(SteadyFrames, ShootingThrownBottlesAllocatesNothing) {
    CountedLevel level(2);
    level.press("HUD/StartDialog/Panel/Start");
    level.measuring = true;
    std::vector<BottleThrow*> hands;
    for (const char* thrower : {"Thrower Left", "Thrower Right"})
        hands.push_back(level.f.object(std::string("Levels/Level 2/Wave 0/") + thrower)->getComponent<BottleThrow>());
    struct Hold {
        engine::GameObject* bottle;
        bool inHand;
    };
    auto holds = [&] {
        std::vector<Hold> out;
        for (BottleThrow* hand : hands) {
            engine::GameObject* bottle = hand->Bottleobj.get();
            out.push_back({bottle, bottle && bottle->transform().parent()});
        }
        return out;
    };

    Tally tally;
    int shot = 0;
    for (int frame = 0; frame < 60 * 90 && !LevelsController::isLevelComplete && !LevelsController::isGameOver; ++frame) {
        for (BottleThrow* hand : hands) {
            engine::GameObject* bottle = hand->Bottleobj.get();
            auto* prop = bottle ? bottle->getComponent<destruction>() : nullptr;
            auto* collider = bottle ? bottle->getComponent<engine::Collider>() : nullptr;
            if (!prop || prop->isBroken() || bottle->transform().parent() || !collider || !collider->inWorld()) continue;
            auto fire = [&] { level.shoot(*bottle); };
            if (shot == 0) fire();
            else tally.check("bottle " + std::to_string(shot + 1), fire);
            shot += prop->isBroken();
        }
        const std::vector<Hold> before = holds();
        allocations = 0;
        level.frames(1);
        const long made = allocations;
        const std::vector<Hold> after = holds();
        bool handled = false;
        for (std::size_t i = 0; i < hands.size(); ++i)
            handled |= before[i].bottle != after[i].bottle || before[i].inHand != after[i].inHand;
        if (shot > 0 && !handled && made != 0 && !LevelsController::isLevelComplete)
            tally.allocating.push_back("frame " + std::to_string(frame) + ": " + std::to_string(made));
    }
    EXPECT_GE(shot, 5);
    EXPECT_TRUE(LevelsController::isLevelComplete);
    EXPECT_TRUE(tally.allocating.empty()) << "allocated:" << joined(tally.allocating);
}

}  // namespace
