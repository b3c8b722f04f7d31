#include "level/PlayerAim.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/GameObject.h"
#include "level/GameplayFixture.h"
#include "platform/input/Input.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/MouseAim.h"
#include "platform/kit/WeaponRack.h"
#include "platform/ui/EventSystem.h"

namespace level_test {

namespace {

// The look axes turn the view by a tenth of a degree per point of mouse movement.
constexpr float kDegreesPerPoint = 0.1f;

float wrapDegrees(float d) {
    d = std::fmod(d + 180.0f, 360.0f);
    return (d < 0 ? d + 360.0f : d) - 180.0f;
}

struct Heading {
    float yaw, pitch;
};

// Yaw about +Y from +Z, pitch positive looking down, as the player's view takes them.
Heading headingTo(const engine::Vec3& from, const engine::Vec3& to) {
    const engine::Vec3 d = glm::normalize(to - from);
    return {glm::degrees(std::atan2(d.x, d.z)), -glm::degrees(std::asin(std::clamp(d.y, -1.0f, 1.0f)))};
}

}  // namespace

PlayerAim::PlayerAim(GameplayFixture& f, engine::Input& input, engine::ui::EventSystem& events, int screenWidth,
                     int screenHeight)
    : f_(f), input_(input), events_(events), centre_(screenWidth * 0.5f, screenHeight * 0.5f) {}

engine::kit::MouseAim& PlayerAim::aim() const {
    engine::GameObject* player = f_.object("Player");
    auto* aim = player ? player->getComponent<engine::kit::MouseAim>() : nullptr;
    if (!aim) throw std::logic_error("the player has no mouse aim");
    return *aim;
}

engine::Vec3 PlayerAim::eye() const {
    engine::kit::MouseAim& a = aim();
    return a.view ? a.view->transform().position() : a.transform().position();
}

bool PlayerAim::turn(const engine::Vec3& point, bool pressFire) {
    const Heading want = headingTo(eye(), point);
    const float most = turnRate * f_.runtime().time().timeScale() * kStep;
    const float yawError = wrapDegrees(want.yaw - aim().yaw());
    const float pitchError = want.pitch - aim().pitch();
    const float yaw = std::clamp(yawError, -most, most);
    const float pitch = std::clamp(pitchError, -most, most);
    // The window reports mouse movement with y growing downwards; looking down is positive.
    input_.mouseMoved(centre_, {yaw / kDegreesPerPoint, pitch / kDegreesPerPoint});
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
    return std::abs(yawError) <= most && std::abs(pitchError) <= most;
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
        engine::kit::KitWeapon* weapon = aim().rack ? aim().rack->currentWeapon() : nullptr;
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

bool PlayerAim::wouldLand(const engine::Vec3& point) const {
    const Heading want = headingTo(eye(), point);
    const float most = turnRate * f_.runtime().time().timeScale() * kStep;
    return std::abs(wrapDegrees(want.yaw - aim().yaw())) <= most && std::abs(want.pitch - aim().pitch()) <= most;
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
