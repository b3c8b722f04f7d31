#include "level/PlayerAim.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/GameObject.h"
#include "level/GameplayFixture.h"
#include "level/Heading.h"
#include "level/LevelsController.h"
#include "platform/input/Input.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/WeaponRack.h"
#include "platform/kit/player/LookSmoother.h"
#include "platform/ui/EventSystem.h"

namespace level_test {

namespace {

// The look axes take a tenth of a look unit per point of mouse movement.
constexpr float kLookPerPoint = 0.1f;
constexpr float kSteadyRecoil = 0.02f;  // degrees of kick still wearing off

}  // namespace

PlayerAim::PlayerAim(GameplayFixture& f, engine::Input& input, engine::ui::EventSystem& events, int screenWidth,
                     int screenHeight)
    : f_(f), input_(input), events_(events), centre_(screenWidth * 0.5f, screenHeight * 0.5f) {}

// Searched for on every call, so no pointer is kept from one scene to the next.
engine::kit::LookSmoother& PlayerAim::look() const {
    auto* smoother = f_.runtime().findObjectOfType<engine::kit::LookSmoother>();
    if (!smoother) throw std::logic_error("the player has no look smoother");
    return *smoother;
}

engine::kit::KitWeapon* PlayerAim::weapon() const {
    engine::kit::WeaponRack* rack = f_.controller().player.get();
    return rack ? rack->currentWeapon() : nullptr;
}

// Shots leave from the weapon's view, the player's camera.
const engine::Transform& PlayerAim::view() const {
    engine::kit::KitWeapon* w = weapon();
    if (!w) throw std::logic_error("no weapon in hand");
    return w->view ? w->view->transform() : w->transform();
}

// Only yaw wraps: from 170 to -170 the difference of -340 becomes a turn of 20. Pitch stays within
// 90 degrees either way.
PlayerAim::Error PlayerAim::errorTo(const engine::Vec3& point) const {
    const engine::Transform& v = view();
    const engine::Vec2 want = headingOf(point - v.position());
    const engine::Vec2 now = headingOf(v.forward());
    return {wrapDegrees(want.x - now.x), want.y - now.y};
}

void PlayerAim::frame(const Error& turn, bool pressFire) {
    // The limit follows the time scale, so a paused game allows no turn at all.
    const float most = turnRate * f_.runtime().time().timeScale() * kStep;
    const float yaw = std::clamp(turn.yaw, -most, most);
    const float up = std::clamp(turn.pitchUp, -most, most);
    // Degrees per point of mouse movement. With a sensitivity of 2 that is 0.2, so a turn of 3
    // degrees needs 15 points.
    const float perPoint = kLookPerPoint * look().sensitivity;
    // The window reports mouse movement with y growing downwards; moving up looks up.
    input_.mouseMoved(centre_, {yaw / perPoint, -up / perPoint});
    events_.push(engine::ui::PointerInput::mouseMove(centre_));
    if (pressFire) {
        input_.mouseButtonChanged(engine::MouseButton::Left, true);
        events_.push(engine::ui::PointerInput::mouseDown(centre_));
    }
    f_.frames(1);
    // The release gets its own frame, so the game sees the button go down and up, and a fired shot
    // takes two frames.
    if (pressFire) {
        input_.mouseButtonChanged(engine::MouseButton::Left, false);
        events_.push(engine::ui::PointerInput::mouseUp(centre_));
        f_.frames(1);
    }
}

float PlayerAim::leadSeconds() const {
    const engine::Time& t = f_.runtime().time();
    // Time not yet covered by physics, plus the coming frame, cut to whole steps: with steps of
    // 0.02, 0.035 pending gives one step, 0.02. The small addition keeps a quotient just under a
    // whole number from losing a step.
    const double pending = t.timeExact() - t.fixedTime() + t.timeScale() * kStep;
    return static_cast<float>(std::floor(pending / t.fixedDeltaTime() + 1e-6)) * t.fixedDeltaTime();
}

bool PlayerAim::shootAt(const std::function<std::optional<engine::Vec3>()>& point, float timeout) {
    const int frames = static_cast<int>(timeout / kStep);
    float steady = 0;
    for (int i = 0; i < frames; ++i) {
        const std::optional<engine::Vec3> at = point();
        if (!at) return false;
        const Error e = errorTo(*at);
        const float most = turnRate * f_.runtime().time().timeScale() * kStep;
        // The same limit as in frame(), so when this holds, the coming frame can finish the whole
        // turn and the shot leaves on target.
        const bool lands = std::abs(e.yaw) <= most && std::abs(e.pitchUp) <= most;
        const engine::kit::LookSmoother& l = look();
        const bool settled = std::abs(l.recoilX()) < kSteadyRecoil && std::abs(l.recoilY()) < kSteadyRecoil;
        engine::kit::KitWeapon* w = weapon();
        // The crosshair has rested on the target a moment: this frame's small correction and
        // the click go together, as a hand finishing its aim pulls the trigger.
        const bool fire = lands && settled && steady >= reactionSeconds && w && w->canFire();
        frame(e, fire);
        // True means the trigger was pulled, not that the target was hit.
        if (fire) return true;
        // Losing the target or a fresh kick of recoil starts the reaction time over.
        steady = lands && settled ? steady + kStep : 0;
    }
    return false;
}

// Clicks wherever the view points, without turning or asking whether the weapon can fire.
void PlayerAim::click() {
    input_.mouseButtonChanged(engine::MouseButton::Left, true);
    events_.push(engine::ui::PointerInput::mouseDown(centre_));
    f_.frames(1);
    input_.mouseButtonChanged(engine::MouseButton::Left, false);
    events_.push(engine::ui::PointerInput::mouseUp(centre_));
    f_.frames(1);
}

}  // namespace level_test
