#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"

// A switch between a character's alternative models, kept for the scenes that name it; it
// does nothing.
class CharacterAnimationController : public engine::Behaviour {
public:
    std::vector<engine::ObjectRef> characters;
    int characterNum = 0;

    void ShiftControll() {}
};
