#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/PrefsManager.h"
#include "engine/GameObject.h"
#include "level/LevelTargets.h"
#include "level/LevelsController.h"
#include "level/SdlFeed.h"
#include "level/ShippedLevel.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/WeaponRack.h"
#include "platform/kit/player/LookSmoother.h"
#include "platform/ui/EventSystem.h"
#include "soldiers/AI.h"

using level_test::ShippedLevel;

// The first level played to the end on the on-screen controls alone, with fingers as a phone
// reports them: a thumb on the joystick walks, a finger dragged on the open screen looks (lifted
// and put down again before it runs off the glass), another taps FIRE.
namespace {

constexpr SDL_FingerID kLookFinger = 1;
constexpr SDL_FingerID kFireFinger = 2;
constexpr SDL_FingerID kStickFinger = 3;

// The middle of where an element answers on screen, found by probing as a finger would.
engine::Vec2 spotOf(ShippedLevel& s, const engine::GameObject& element) {
    engine::Vec2 sum{0};
    int hits = 0;
    for (int y = 10; y < ShippedLevel::screenHeight; y += 20)
        for (int x = 10; x < ShippedLevel::screenWidth; x += 20) {
            const engine::GameObject* at = s.events.elementAt({static_cast<float>(x), static_cast<float>(y)});
            if (at && (at == &element || at->transform().isChildOf(element.transform()))) {
                sum += engine::Vec2(x, y);
                ++hits;
            }
        }
    if (hits == 0) throw std::logic_error(element.name() + " is nowhere on screen");
    return sum / static_cast<float>(hits);
}

class Fingers {
public:
    Fingers(ShippedLevel& s, level_test::SdlFeed& feed)
        : s_(s), feed_(feed), fire_(spotOf(s, *s.f.object("HUD/Touch Controls/Fire"))),
          reload_(spotOf(s, *s.f.object("HUD/Touch Controls/Reload"))),
          stick_(spotOf(s, *s.f.object("HUD/Touch Controls/Joystick"))) {
        // The look finger starts right of the middle, where a right thumb rests on open screen.
        lookStart_ = {ShippedLevel::screenWidth * 0.62f, ShippedLevel::screenHeight * 0.45f};
        const engine::GameObject* under = s.events.elementAt(lookStart_);
        if (!under || under->name() != "Look Area") throw std::logic_error("the look finger lands on a control");
    }

    float dragRate = 6;           // the drag's speed per degree still to turn, per second
    float fastestDrag = 1400;     // pixels per second a finger sweeps at most
    float onTarget = 0.25f;       // degrees
    float reactionSeconds = 0.3f;
    int dryTaps = 0;  // taps on FIRE that fired nothing

    // A thumb pushes the joystick up by `fraction` of its reach and holds it.
    void walk(float fraction, float seconds) {
        feed_.fingerDown(kStickFinger, stick_);
        s_.f.frames(1);
        for (int step = 1; step <= 5; ++step) {
            feed_.fingerMove(kStickFinger, stick_ - engine::Vec2(0, 18.0f * fraction * step), {0, -18.0f * fraction});
            s_.f.frames(1);
        }
        s_.f.seconds(seconds);
        feed_.fingerUp(kStickFinger, stick_ - engine::Vec2(0, 90.0f * fraction));
        s_.f.frames(1);
    }

    void tap(SDL_FingerID finger, engine::Vec2 at) {
        feed_.fingerDown(finger, at);
        s_.f.frames(3);
        feed_.fingerUp(finger, at);
        s_.f.frames(1);
    }

    bool shootAt(const std::function<std::optional<engine::Vec3>()>& point, float timeout = 8) {
        float steady = 0;
        for (int frame = 0; frame < static_cast<int>(timeout / level_test::kStep); ++frame) {
            const std::optional<engine::Vec3> at = point();
            if (!at) return false;
            const level_test::AimError e = level_test::aimError(level_test::playerView(s_), *at);
            const bool resting = std::abs(e.yaw) < onTarget && std::abs(e.pitchUp) < onTarget && settled();
            steady = resting ? steady + level_test::kStep : 0;
            engine::kit::KitWeapon* w = s_.f.controller().player->currentWeapon();
            if (w && w->bulletsLeft <= 0 && w->ammo > 0 && !w->isReloading()) tap(kFireFinger, reload_);
            if (steady >= reactionSeconds && w && w->canFire()) {
                lift();
                const int rounds = w->bulletsLeft;
                tap(kFireFinger, fire_);
                if (w->bulletsLeft >= rounds) ++dryTaps;
                return true;
            }
            drag(e);
            s_.f.frames(1);

        }
        lift();
        return false;
    }

    // Drags the view onto the point and lifts the finger; false if it never got there.
    bool lookAt(const engine::Vec3& point, float timeout = 6) {
        for (int frame = 0; frame < static_cast<int>(timeout / level_test::kStep); ++frame) {
            const level_test::AimError e = level_test::aimError(level_test::playerView(s_), point);
            if (std::abs(e.yaw) < 0.5f && std::abs(e.pitchUp) < 0.5f) {
                lift();
                return true;
            }
            drag(e);
            s_.f.frames(1);
        }
        lift();
        return false;
    }

    void lift() {
        if (!down_) return;
        feed_.fingerUp(kLookFinger, finger_);
        down_ = false;
        s_.f.frames(1);
    }

private:
    const engine::kit::LookSmoother& look() const { return *s_.f.runtime().findObjectOfType<engine::kit::LookSmoother>(); }
    bool settled() const { return std::abs(look().recoilX()) < 0.02f && std::abs(look().recoilY()) < 0.02f; }

    // One frame of the look finger: pixels toward the target, a tenth of a look unit each.
    void drag(const level_test::AimError& e) {
        const float degreesPerPixel = 0.1f * look().sensitivity;
        const float most = fastestDrag * level_test::kStep;
        engine::Vec2 move{e.yaw * dragRate * level_test::kStep / degreesPerPixel,
                          -e.pitchUp * dragRate * level_test::kStep / degreesPerPixel};  // screen y grows down
        move = glm::clamp(move, engine::Vec2(-most), engine::Vec2(most));
        // The last bit of a turn is a nudge of a pixel or so, not a crawl.
        const engine::Vec2 left{e.yaw / degreesPerPixel, -e.pitchUp / degreesPerPixel};
        for (int axis = 0; axis < 2; ++axis)
            if (std::abs(move[axis]) < 1 && std::abs(left[axis]) >= 0.5f) move[axis] = std::copysign(1.0f, left[axis]);
        if (glm::length(move) < 0.5f) return;
        const engine::Vec2 next = finger_ + move;
        const bool offGlass = next.x < 100 || next.x > ShippedLevel::screenWidth - 100 || next.y < 100 ||
                              next.y > ShippedLevel::screenHeight - 100;
        if (down_ && offGlass) lift();
        if (!down_) {
            finger_ = lookStart_;
            feed_.fingerDown(kLookFinger, finger_);
            down_ = true;
            return;  // the next frames' moves turn the view
        }
        finger_ = next;
        feed_.fingerMove(kLookFinger, finger_, move);
    }

    ShippedLevel& s_;
    level_test::SdlFeed& feed_;
    engine::Vec2 fire_, reload_, stick_, lookStart_{0}, finger_{0};
    bool down_ = false;
};

// START is tapped like everything else.
void tapStart(ShippedLevel& s, level_test::SdlFeed& feed) {
    s.f.seconds(1.5f);
    const engine::Vec2 start = spotOf(s, *s.f.object("HUD/StartDialog/Panel/Start"));
    feed.fingerDown(kFireFinger, start);
    s.f.frames(2);
    feed.fingerUp(kFireFinger, start);
    s.f.frames(2);
}

TEST(TouchPlay, TheFirstLevelIsPlayedToTheEndOnTheOnScreenControls) {
    ShippedLevel s(0, 5);
    level_test::SdlFeed feed(s.input, s.events, ShippedLevel::screenWidth, ShippedLevel::screenHeight);
    tapStart(s, feed);
    ASSERT_FALSE(s.f.shown("HUD/StartDialog"));

    Fingers hands(s, feed);
    engine::GameObject& body = *s.f.object("Player");
    const engine::Vec3 before = body.transform().position();
    hands.walk(0.5f, 0.4f);
    EXPECT_GT(body.transform().position().z - before.z, 0.5f) << "the joystick walks forward";
    const int rounds = s.f.controller().player->currentWeapon()->bulletsLeft;
    s.f.seconds(1);
    EXPECT_EQ(s.f.controller().player->currentWeapon()->bulletsLeft, rounds) << "walking fires nothing";

    int shots = 0, broken = 0;
    for (int guard = 0; guard < 200 && !LevelsController::isLevelComplete && !LevelsController::isGameOver; ++guard) {
        const auto targets = level_test::targetsNow(s);
        if (targets.empty()) {
            s.f.frames(1);
            continue;
        }
        engine::GameObject& target = *targets.front();
        if (!hands.shootAt([&] { return level_test::centreOf(target); })) continue;
        ++shots;
        s.f.frames(1);
        broken += level_test::isDown(target);
    }
    EXPECT_TRUE(LevelsController::isLevelComplete);
    EXPECT_FALSE(LevelsController::isGameOver) << s.f.text("HUD/GameOverDialog/Panel/Reason");
    EXPECT_GE(broken * 10, shots * 7) << broken << " of " << shots;
    EXPECT_EQ(hands.dryTaps, 0) << "every tap on FIRE with a round loaded fires";
    s.f.seconds(2);
    EXPECT_TRUE(s.f.shown("HUD/CompleteDialog"));
    EXPECT_EQ(PrefsManager::getLevelCompleteStatus(0), PrefsManager::completed);
}

// The depot's corporal ordered by touch alone: ORDER is up only while the view is on him within
// the use action's reach, and a tap on it is the same press as the E key.
TEST(TouchPlay, TheOrderButtonShowsOnTheCorporalInReachAndATapOrdersHim) {
    ShippedLevel s(1);
    level_test::SdlFeed feed(s.input, s.events, ShippedLevel::screenWidth, ShippedLevel::screenHeight);
    tapStart(s, feed);
    ASSERT_FALSE(s.f.shown("HUD/StartDialog"));
    const std::string order = "HUD/Touch Controls/Order";
    const auto shownNow = [&] {
        s.f.seconds(0.3f);  // longer than the button's look interval
        return s.f.shown(order);
    };
    Fingers hands(s, feed);
    AI& corporal = *s.f.object("Levels/Level 1/Corporal")->getComponent<AI>();
    const engine::Transform& chest = *corporal.transform().find("Model/Hips/Spine");
    const engine::Transform& eye = level_test::playerView(s);
    const auto distance = [&] { return glm::distance(eye.position(), chest.position()); };
    EXPECT_FALSE(shownNow()) << "the level starts facing away from him";

    ASSERT_TRUE(hands.lookAt(chest.position()));
    ASSERT_GT(distance(), 2.5f + 0.3f);
    EXPECT_FALSE(shownNow()) << "in view but out of reach";
    for (int step = 0; step < 20 && distance() > 1.8f; ++step) {
        hands.walk(0.3f, 0.1f);
        ASSERT_TRUE(hands.lookAt(chest.position()));
    }
    ASSERT_LE(distance(), 1.8f);
    ASSERT_TRUE(shownNow()) << "in view and in reach at " << distance() << " m";

    const engine::Vec2 button = spotOf(s, *s.f.object(order));
    ASSERT_FALSE(corporal.followPlayer);
    hands.tap(kFireFinger, button);
    s.f.frames(2);
    EXPECT_TRUE(corporal.followPlayer) << "the first tap: he follows";
    s.f.seconds(1);
    ASSERT_TRUE(hands.lookAt(chest.position()));
    ASSERT_TRUE(shownNow());
    hands.tap(kFireFinger, spotOf(s, *s.f.object(order)));
    s.f.frames(2);
    EXPECT_FALSE(corporal.followPlayer) << "the second: he holds";

    // Turned away from him, then backed off out of reach while looking at him (his rifle, held
    // out towards the player, counts as him: a press on it orders him too).
    ASSERT_TRUE(hands.lookAt(eye.position() + engine::Vec3(0, 0, 5)));
    EXPECT_FALSE(shownNow()) << "turned away";
    ASSERT_TRUE(hands.lookAt(chest.position()));
    EXPECT_TRUE(shownNow());
    for (int step = 0; step < 30 && distance() < 4; ++step) {
        hands.walk(-0.3f, 0.1f);
        ASSERT_TRUE(hands.lookAt(chest.position()));
    }
    ASSERT_GE(distance(), 4);
    EXPECT_FALSE(shownNow()) << "walked out of reach";
}

}  // namespace
