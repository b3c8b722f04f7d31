#pragma once
#include "engine/Behaviour.h"

// The privacy popup: "yes" opens the privacy page (only with an ad manager, as the rest of the
// outside pages it raises the own-content flag for), either button closes it.
class PrivacyPolicy : public engine::Behaviour {
public:
    void btnYes();
    void btnNo();
};
