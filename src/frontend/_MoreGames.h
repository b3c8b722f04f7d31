#pragma once
#include "engine/Behaviour.h"

// The more-games popup: "yes" opens the developer page (only with an ad manager) and closes the
// popup, "no" closes it.
class _MoreGames : public engine::Behaviour {
public:
    void btnYes();
    void btnNo();
};
