#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine::kit {

class LookSmoother;

// Lets the weapon holder lag behind a turn: it tilts against the look smoother's latest turn
// and springs back, plus the side and raise offsets the camera hands it (degrees). Disabled,
// the holder rests straight.
class WeaponSway : public Behaviour {
public:
    Ref<LookSmoother> look;
    float swayAmount = 0.35f;  // degrees of tilt per degree turned in a frame
    float maxSway = 4;         // degrees
    float returnSpeed = 8;     // per second
    float sideOffset = 0;
    float raiseOffset = 0;

    Vec2 sway() const { return sway_; }

protected:
    void update() override;
    void onDisable() override;

private:
    Vec2 sway_{0};
    float lastPitch_ = 0;
};

}  // namespace engine::kit
