#pragma once
#include "engine/Behaviour.h"
#include "engine/Object.h"

// Shows the part of the HUD that bottle levels need (the bottles that may still land).
class BottleMan : public engine::Behaviour {
public:
    bool isMan = false;
    engine::ObjectRef throwUiObj;

protected:
    void start() override;
};
