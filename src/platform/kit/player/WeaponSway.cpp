/*
 * Adds each frame's turn to a stored sway, lets it decay, limits it and writes it as the holder's
 * local rotation.
 */
#include "platform/kit/player/WeaponSway.h"

#include <algorithm>
#include <cmath>

#include "engine/Registration.h"
#include "engine/Time.h"
#include "platform/kit/player/LookSmoother.h"

namespace engine::kit {

void WeaponSway::update() {
    const float dt = time().deltaTime();
    if (dt <= 0) return;
    const LookSmoother* smoother = look.get();
    const float yawTurn = smoother ? smoother->horizontalDelta : 0;
    const float pitchTurn = smoother ? smoother->pitch() - lastPitch_ : 0;
    if (smoother) lastPitch_ = smoother->pitch();
    const Vec2 push = Vec2(-yawTurn, pitchTurn) * swayAmount;
    sway_ += push;
    // With returnSpeed 8, a frame of 0.125 s or longer clears the sway without swinging past zero.
    sway_ -= sway_ * std::min(1.0f, returnSpeed * dt);
    sway_ = glm::clamp(sway_, Vec2(-maxSway), Vec2(maxSway));
    // Yawing by 10 pushes the sway by -3.5, and half of what remains becomes roll of the opposite
    // sign.
    transform().setLocalRotation(eulerDegrees({sway_.y + raiseOffset, sway_.x + sideOffset, -sway_.x * 0.5f}));
}

void WeaponSway::onDisable() {
    sway_ = Vec2(0);
    transform().setLocalRotation(quatIdentity());
}

STEADY_REGISTER(WeaponSway) {
    r.field("look", &WeaponSway::look)
        .field("swayAmount", &WeaponSway::swayAmount)
        .field("maxSway", &WeaponSway::maxSway)
        .field("returnSpeed", &WeaponSway::returnSpeed);
}

}  // namespace engine::kit
