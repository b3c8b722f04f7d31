/*
 * Advances a walking phase by the distance covered and turns it into position and angle offsets,
 * scaled by a strength that eases towards the body's speed. With time stopped or no motor, the
 * last offsets stay.
 */
#include "platform/kit/player/ViewAnimOffsets.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Registration.h"
#include "engine/Time.h"
#include "platform/kit/player/PlayerMotor.h"

namespace engine::kit {

void ViewAnimOffsets::update() {
    const float dt = time().deltaTime();
    const PlayerMotor* body = motor.get();
    if (dt <= 0 || !body) return;
    const float speed = body->horizontalSpeed();
    // The walkSpeed floor avoids a division by zero; sprinting at 6.8 over 4.2 gives 1.62, capped
    // at 1.6.
    const float wanted = body->grounded() && body->moving() ? std::min(speed / std::max(body->walkSpeed, 0.1f), 1.6f) : 0;
    strength_ += (wanted - strength_) * std::min(1.0f, fadeSpeed * dt);
    // Wrapping at a full circle keeps the phase small without a jump in either sine below.
    if (stride > 0) phase_ = std::fmod(phase_ + speed * dt / stride * 2 * std::numbers::pi_v<float>, 2 * std::numbers::pi_v<float>);
    const float s = std::sin(phase_);
    const float step = std::sin(2 * phase_);
    position_ = Vec2(s * positionAmount, -std::abs(step) * positionAmount) * strength_;
    angles_ = Vec3(s * angleAmount * 0.5f, step * angleAmount, s * angleAmount) * strength_;
}

STEADY_REGISTER(ViewAnimOffsets) {
    r.field("motor", &ViewAnimOffsets::motor)
        .field("stride", &ViewAnimOffsets::stride)
        .field("positionAmount", &ViewAnimOffsets::positionAmount)
        .field("angleAmount", &ViewAnimOffsets::angleAmount)
        .field("fadeSpeed", &ViewAnimOffsets::fadeSpeed);
}

}  // namespace engine::kit
