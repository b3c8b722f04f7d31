#include "level/PlayerAim.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/GameObject.h"
#include "level/GameplayFixture.h"
#include "platform/input/Input.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/player/LookSmoother.h"
#include "platform/kit/WeaponRack.h"
#include "platform/ui/EventSystem.h"

namespace level_test {

namespace {

// The look axes give a tenth of a look unit per point of mouse movement; the look smoother
// turns by its sensitivity per unit.
constexpr float kUnitsPerPoint = 0.1f;

float wrapDegrees(float d) {
    d = std::fmod(d + 180.0f, 360.0f);
    return (d < 0 ? d + 360.0f : d) - 180.0f;
}

// Yaw about +Y from +Z, pitch positive looking down.
PlayerAim::Heading headingAlong(const engine::Vec3& direction) {
    const engine::Vec3 d = glm::normalize(direction);
    return {glm::degrees(std::atan2(d.x, d.z)), -glm::degrees(std::asin(std::clamp(d.y, -1.0f, 1.0f)))};
}

PlayerAim::Heading headingTo(const engine::Vec3& from, const engine::Vec3& to) { return headingAlong(to - from); }

}  // namespace

PlayerAim::PlayerAim(GameplayFixture& f, engine::Input& input, engine::ui::EventSystem& events, int screenWidth,
                     int screenHeight)
    : f_(f), input_(input), events_(events), centre_(screenWidth * 0.5f, screenHeight * 0.5f) {}

engine::kit::LookSmoother& PlayerAim::look() const {
    engine::GameObject* pivot = f_.object("View Pivot");
    auto* smoother = pivot ? pivot->getComponent<engine::kit::LookSmoother>() : nullptr;
    if (!smoother) throw std::logic_error("the player's view has no look smoother");
    return *smoother;
}

engine::GameObject& PlayerAim::camera() const {
    engine::GameObject* eye = f_.object("View Pivot/Main Camera");
    if (!eye) throw std::logic_error("the scene has no main camera");
    return *eye;
}

engine::Vec3 PlayerAim::eye() const { return camera().transform().position(); }

PlayerAim::Heading PlayerAim::viewHeading() const { return headingAlong(camera().transform().forward()); }

// The smoother eases toward what the hand sent; the weapon's kick rides on top until it wears off.
PlayerAim::Heading PlayerAim::commandedHeading() const {
    const engine::kit::LookSmoother& l = look();
    return {l.targetYaw() + l.recoilX(), -(l.targetPitch() + l.recoilY())};
}

bool PlayerAim::turn(const engine::Vec3& point, bool pressFire) {
    const Heading want = headingTo(eye(), point);
    // A shot leaves along the view as it is when the trigger goes; its kick comes after.
    const bool onBefore = wouldLand(point);
    const float most = turnRate * f_.runtime().time().timeScale() * kStep;
    const Heading sent = commandedHeading();
    const float yaw = std::clamp(wrapDegrees(want.yaw - sent.yaw), -most, most);
    const float pitch = std::clamp(want.pitch - sent.pitch, -most, most);
    // The window reports mouse movement with y growing downwards; looking down is positive.
    const float degreesPerPoint = kUnitsPerPoint * look().sensitivity;
    input_.mouseMoved(centre_, {yaw / degreesPerPoint, pitch / degreesPerPoint});
    events_.push(engine::ui::PointerInput::mouseMove(centre_));
    if (pressFire) {
        input_.mouseButtonChanged(engine::MouseButton::Left, true);
        events_.push(engine::ui::PointerInput::mouseDown(centre_));
    }
    f_.frames(1);
    if (pressFire) {
        input_.mouseButtonChanged(engine::MouseButton::Left, false);
        events_.push(engine::ui::PointerInput::mouseUp(centre_));
        f_.frames(1);
    }
    return pressFire ? onBefore : wouldLand(point);
}

void PlayerAim::turnTowards(const engine::Vec3& point) { turn(point, false); }

float PlayerAim::leadSeconds() const {
    const engine::Time& t = f_.runtime().time();
    const double pending = t.timeExact() - t.fixedTime() + t.timeScale() * kStep;
    return static_cast<float>(std::floor(pending / t.fixedDeltaTime() + 1e-6)) * t.fixedDeltaTime();
}

bool PlayerAim::shootAt(const std::function<std::optional<engine::Vec3>()>& point, float timeout) {
    const int frames = static_cast<int>(timeout / kStep);
    float steady = 0;
    for (int i = 0; i < frames; ++i) {
        auto* rack = f_.runtime().findObjectOfType<engine::kit::WeaponRack>();
        engine::kit::KitWeapon* weapon = rack ? rack->currentWeapon() : nullptr;
        // The crosshair has rested on the target a moment: this frame's small correction and
        // the click go together, as a hand finishing its aim pulls the trigger.
        const std::optional<engine::Vec3> at = point();
        if (!at) return false;
        const bool fire = weapon && weapon->canFire() && steady >= reactionSeconds && wouldLand(*at);
        const bool landed = turn(*at, fire);
        if (fire && landed) return true;
        steady = landed ? steady + kStep : 0;
    }
    return false;
}

// The view itself is on the point, within a hand's steadiness.
bool PlayerAim::wouldLand(const engine::Vec3& point) const {
    const Heading want = headingTo(eye(), point);
    const Heading view = viewHeading();
    constexpr float most = 0.3f;
    return std::abs(wrapDegrees(want.yaw - view.yaw)) <= most && std::abs(want.pitch - view.pitch) <= most;
}

void PlayerAim::click() {
    input_.mouseButtonChanged(engine::MouseButton::Left, true);
    events_.push(engine::ui::PointerInput::mouseDown(centre_));
    f_.frames(1);
    input_.mouseButtonChanged(engine::MouseButton::Left, false);
    events_.push(engine::ui::PointerInput::mouseUp(centre_));
    f_.frames(1);
}

}  // namespace level_test
