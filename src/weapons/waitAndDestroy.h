#pragma once
#include "engine/Behaviour.h"

// Removes its object `waitTime` seconds after it starts: impact effects, casings and debris.
class waitAndDestroy : public engine::Behaviour {
public:
    float waitTime = 5;

protected:
    void start() override;
};
