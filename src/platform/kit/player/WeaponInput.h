#pragma once
#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine::kit {

class InputState;
class WeaponRack;

// The weapons' side of the input state: fire held fires the weapon in hand as fast as it
// allows, a reload press reloads it, the next and previous presses switch along the rack.
// Presses act on the frame they are first seen.
class WeaponInput : public Behaviour {
public:
    Ref<InputState> input;
    Ref<WeaponRack> rack;

protected:
    void update() override;

private:
    bool reloadWasHeld_ = false;
    bool nextWasHeld_ = false;
    bool previousWasHeld_ = false;
};

}  // namespace engine::kit
