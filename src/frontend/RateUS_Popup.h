#pragma once
#include "engine/Behaviour.h"
#include "engine/Object.h"

// The rate-us prompt. It comes up on every `displayPopupAfter` + 1-th check after the app
// starts, until the player has chosen to rate. The first prompt created serves every scene.
class RateUS_Popup : public engine::Behaviour {
public:
    static engine::Ref<RateUS_Popup> instance;

    int displayPopupAfter = 3;
    engine::ObjectRef popUp;
    // Checks since the last prompt; kept in memory only.
    int rateUScount = 0;

    // The saved "isRated" flag.
    static bool isRated();

    // Counts one occasion; true when it showed the prompt.
    bool CheckRateUS();
    void btnRateClick();
    void btnNoClick();

protected:
    void awake() override;
};
