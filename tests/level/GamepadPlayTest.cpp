#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "core/PrefsManager.h"
#include "engine/GameObject.h"
#include "level/Level.h"
#include "level/LevelTargets.h"
#include "level/LevelsController.h"
#include "level/SdlFeed.h"
#include "level/ShippedLevel.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/WeaponRack.h"
#include "platform/kit/player/LookSmoother.h"

using level_test::ShippedLevel;

// Each shipped level played to the end with a game controller only, from made-up SDL
// controller events: the input map turns them into the player's input state, and the motor,
// the look and the weapon answer. The hands are a person's: the right stick eases onto the
// target and follows it, the trigger is pulled once the crosshair has rested on it, X reloads
// an empty magazine, the left stick walks.
namespace {

// The look's turn rate at full deflection, per unit of sensitivity (data/input/bindings.json).
constexpr float kStickYawRate = 90;
constexpr float kStickPitchRate = 60;
constexpr float kStickDeadZone = 0.2f;

class PadHands {
public:
    PadHands(ShippedLevel& s, level_test::SdlFeed& feed) : s_(s), feed_(feed) {}

    float easeRate = 6;           // the stick's push per degree still to turn, per second
    float onTarget = 1.0f;        // degrees: the crosshair follows the target this closely
    float reactionSeconds = 0.25f;

    // Tilts the left stick (x right, y forward) for a while, then lets it go.
    void walk(engine::Vec2 stick, float seconds) {
        feed_.padAxis(SDL_CONTROLLER_AXIS_LEFTX, stick.x);
        feed_.padAxis(SDL_CONTROLLER_AXIS_LEFTY, -stick.y);  // SDL counts y downwards
        s_.f.seconds(seconds);
        feed_.padAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
        feed_.padAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);
        s_.f.frames(1);
    }

    void press(SDL_GameControllerButton button) {
        feed_.padButton(button, true);
        s_.f.frames(1);
        feed_.padButton(button, false);
        s_.f.frames(1);
    }

    // Turns onto the point with the right stick and fires with the right trigger. False when
    // the point is gone or no shot left in time.
    bool shootAt(const std::function<std::optional<engine::Vec3>(float lead)>& point, float timeout = 6) {
        float steady = 0;
        for (int frame = 0; frame < static_cast<int>(timeout / level_test::kStep); ++frame) {
            const float lead = level_test::leadSeconds(s_.f.runtime());
            const std::optional<engine::Vec3> at = point(lead);
            const std::optional<engine::Vec3> next = point(lead + level_test::kStep);
            if (!at || !next) return release(false);
            const engine::Transform& view = level_test::playerView(s_);
            const level_test::AimError e = level_test::aimError(view, *at);
            const level_test::AimError ahead = level_test::aimError(view, *next);
            const bool tracking = std::abs(e.yaw) < onTarget && std::abs(e.pitchUp) < onTarget && settled();
            steady = tracking ? steady + level_test::kStep : 0;
            engine::kit::KitWeapon* w = weapon();
            if (w && w->bulletsLeft <= 0 && w->ammo > 0 && !w->isReloading()) press(SDL_CONTROLLER_BUTTON_X);
            const bool fire = steady >= reactionSeconds && w && w->canFire();
            if (fire) {
                // The crosshair has followed the target a moment: this frame's last small
                // correction and the trigger go together, as a hand finishing its aim fires.
                tiltRightStick(engine::Vec2(e.yaw, e.pitchUp) / level_test::kStep);
                feed_.padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
                s_.f.frames(1);
                feed_.padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
                return release(true);
            }
            // The stick follows the target's own move and eases onto what is left.
            const engine::Vec2 follow = engine::Vec2(ahead.yaw - e.yaw, ahead.pitchUp - e.pitchUp) / level_test::kStep;
            tiltRightStick(follow + engine::Vec2(e.yaw, e.pitchUp) * easeRate);
            s_.f.frames(1);
        }
        return release(false);
    }

private:
    engine::kit::LookSmoother& look() const {
        return *s_.f.runtime().findObjectOfType<engine::kit::LookSmoother>();
    }
    engine::kit::KitWeapon* weapon() const { return s_.f.controller().player->currentWeapon(); }
    bool settled() const { return std::abs(look().recoilX()) < 0.02f && std::abs(look().recoilY()) < 0.02f; }

    // The deflection that turns the view at `rate` degrees per second, beyond the dead zone.
    void tiltRightStick(engine::Vec2 rate) {
        const float sensitivity = look().sensitivity;
        engine::Vec2 v{rate.x / (kStickYawRate * sensitivity), rate.y / (kStickPitchRate * sensitivity)};
        const float length = glm::length(v);
        if (length > 1) v /= length;
        const float m = std::min(length, 1.0f);
        const engine::Vec2 raw = m > 0 ? v / m * (kStickDeadZone + (1 - kStickDeadZone) * m) : engine::Vec2(0);
        feed_.padAxis(SDL_CONTROLLER_AXIS_RIGHTX, raw.x);
        feed_.padAxis(SDL_CONTROLLER_AXIS_RIGHTY, -raw.y);
    }

    bool release(bool result) {
        feed_.padAxis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
        feed_.padAxis(SDL_CONTROLLER_AXIS_RIGHTY, 0);
        return result;
    }

    ShippedLevel& s_;
    level_test::SdlFeed& feed_;
};

class GamepadPlay : public testing::TestWithParam<int> {};

TEST_P(GamepadPlay, TheLevelIsPlayedToTheEndWithAControllerOnly) {
    const int level = GetParam();
    ShippedLevel s(level, 7);
    level_test::SdlFeed feed(s.input, s.events, ShippedLevel::screenWidth, ShippedLevel::screenHeight);
    PadHands hands(s, feed);
    LevelsController& c = s.f.controller();
    engine::GameObject& body = *s.f.object("Player");
    s.f.seconds(1.5f);  // reads the briefing
    s.start();

    // A few steps forward and back again: the left stick walks the player.
    const engine::Vec3 start = body.transform().position();
    hands.walk({0, 1}, 0.6f);
    const float walked = glm::length(body.transform().position() - start);
    EXPECT_GT(walked, 0.5f) << "the left stick walks";
    EXPECT_LT(walked, 6.0f * 0.6f) << "at a walking pace";
    hands.walk({0, -1}, 0.6f);

    const int allowedLandings = c.throwerBottles;
    int shots = 0, broken = 0;
    for (int guard = 0; guard < 60 * 120 && !LevelsController::isLevelComplete && !LevelsController::isGameOver;
         ++guard) {
        const auto targets = level_test::targetsNow(s);
        if (targets.empty()) {
            s.f.frames(1);
            continue;
        }
        engine::GameObject& target = *targets.front();
        if (!hands.shootAt([&](float lead) { return level_test::ledPoint(target, lead); })) continue;
        ++shots;
        s.f.frames(1);
        broken += level_test::isDown(target);
    }
    EXPECT_TRUE(LevelsController::isLevelComplete);
    EXPECT_FALSE(LevelsController::isGameOver) << s.f.text("HUD/GameOverDialog/Panel/Reason");
    // A soldier may take more than one round, and a friendly's round may fell one first.
    EXPECT_GE(broken * 10, shots * 6) << broken << " of " << shots << " shots brought down what they were aimed at";
    if (c.currentLevel->mode() == LevelMode::BottleThrow) {
        EXPECT_GE(c.throwerBottles, allowedLandings - 1) << "a steady hand misses at most one bottle";
    }
    s.f.seconds(2);
    EXPECT_TRUE(s.f.shown("HUD/CompleteDialog"));
    EXPECT_EQ(PrefsManager::getLevelCompleteStatus(level), PrefsManager::completed);
}

INSTANTIATE_TEST_SUITE_P(EveryShippedLevel, GamepadPlay, testing::Range(0, ShippedLevel::levelCount()),
                         [](const testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

// A controller plugged in and never touched: sticks at rest (a worn one rests a little off
// centre, inside the dead zone) neither turn the view nor walk, and nothing fires.
TEST(GamepadIdle, AnUntouchedControllerDoesNothing) {
    ShippedLevel s(0, 3);
    level_test::SdlFeed feed(s.input, s.events, ShippedLevel::screenWidth, ShippedLevel::screenHeight);
    s.start();
    feed.padAxis(SDL_CONTROLLER_AXIS_RIGHTX, 0.12f);
    feed.padAxis(SDL_CONTROLLER_AXIS_LEFTY, -0.1f);
    feed.padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.03f);
    const auto& look = *s.f.runtime().findObjectOfType<engine::kit::LookSmoother>();
    const float yaw = look.yaw(), pitch = look.pitch();
    const engine::Vec3 at = s.f.object("Player")->transform().position();
    engine::kit::KitWeapon& weapon = *s.f.controller().player->currentWeapon();
    const int rounds = weapon.bulletsLeft;
    s.f.seconds(10);
    EXPECT_FLOAT_EQ(look.yaw(), yaw);
    EXPECT_FLOAT_EQ(look.pitch(), pitch);
    EXPECT_LT(glm::length(s.f.object("Player")->transform().position() - at), 0.01f);
    EXPECT_EQ(weapon.bulletsLeft, rounds);
    EXPECT_FALSE(LevelsController::isLevelComplete);
}

}  // namespace
