#pragma once
#include "engine/Behaviour.h"

// Flies the object it sits on along the world's axes from the named inputs, after every other
// per-frame update: "Vertical" along −x, "Horizontal" along +z, "Fire1" up. It never turns the
// object, and its facing does not matter.
class MoveCamera : public engine::Behaviour {
public:
    float speed = 3;      // units per second at full axis value
    float ZoomSpeed = 3;  // upward units per second at full axis value

protected:
    void lateUpdate() override;
};
