#pragma once
#include "engine/Behaviour.h"

// The weapon set's horizontal look, on the player body: "Mouse X" turns the body about the
// world's vertical axis, slower while aiming.
class playerrotate : public engine::Behaviour {
public:
    float aimSens = 2;
    float normalSens = 6;

protected:
    void update() override;
};
