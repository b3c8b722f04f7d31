#pragma once
#include "engine/Behaviour.h"

// Turns its object about the world's up axis at a steady rate: the armoury's weapon on show.
// Real time, so the model keeps turning while a popup has the game paused.
class TurningModel : public engine::Behaviour {
public:
    float degreesPerSecond = 30;

protected:
    void update() override;
};
