#pragma once
#include <limits>

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine::kit {

class LookSmoother;

// The player's visible body, an option: `model` is shown while the view is in third person
// and hidden in first person, where the camera sits inside it.
class PlayerBody : public Behaviour {
public:
    ObjectRef model;
    Ref<LookSmoother> look;
    double thirdPersonSwitchTime = -std::numeric_limits<double>::infinity();  // written by the camera

protected:
    void lateUpdate() override;
};

}  // namespace engine::kit
