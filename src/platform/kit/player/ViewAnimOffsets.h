#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine::kit {

class PlayerMotor;

// The walking cycle of the view: a sideways sway and a dip per step for the camera's position,
// a nod, a turn and a tilt for its angles, all growing with the body's speed and fading out
// when it stands or leaves the ground. The camera scales them by the aim component's bob
// amounts; the aim component moves the weapon with the same cycle.
class ViewAnimOffsets : public Behaviour {
public:
    Ref<PlayerMotor> motor;
    float stride = 1.6f;         // metres for a full cycle (two steps)
    float positionAmount = 0.05f;  // metres at walking speed
    float angleAmount = 0.6f;    // degrees at walking speed
    float fadeSpeed = 6;         // how fast the cycle comes and goes, per second

    Vec2 cameraPos() const { return position_; }     // x sideways, y up
    Vec3 cameraAngles() const { return angles_; }    // x turn, y nod, z tilt
    float phase() const { return phase_; }
    float strength() const { return strength_; }

protected:
    void update() override;

private:
    Vec2 position_{0};
    Vec3 angles_{0};
    float phase_ = 0;
    float strength_ = 0;
};

}  // namespace engine::kit
