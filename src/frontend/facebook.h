#pragma once
#include "engine/Behaviour.h"

// The social-page popup: only its "no" button does something, it closes the popup.
class facebook : public engine::Behaviour {
public:
    void btnNo();
};
