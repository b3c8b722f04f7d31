#include "soldiers/CharacterAnimationController.h"

#include "engine/Registration.h"

STEADY_REGISTER(CharacterAnimationController) {
    r.field("characters", &CharacterAnimationController::characters)
        .field("characterNum", &CharacterAnimationController::characterNum)
        .method("ShiftControll", &CharacterAnimationController::ShiftControll);
}
