#pragma once
#include <limits>

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine::kit {

class LookSmoother;

// The player's visible body, an option: `model` is shown while the view is in third person
// and hidden in first person, where the camera sits inside it. `weaponView` (the camera that
// draws the weapon in hand over the world) is switched off in third person, where the weapon in
// front of the eye would hang in the air before the camera.
class PlayerBody : public Behaviour {
public:
    ObjectRef model;
    Ref<LookSmoother> look;
    ObjectRef weaponView;
    double thirdPersonSwitchTime = -std::numeric_limits<double>::infinity();  // written by the camera

protected:
    void lateUpdate() override;

private:
    bool wasThird_ = false;
};

}  // namespace engine::kit
