#pragma once
#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine::ui {
class Text;
}

// A countdown popup before a full-screen ad: it shows the seconds left, one a second of game
// time, then hides and shows the loaded ad of the chosen kind (nothing when none is loaded). No
// flow of the game calls it yet; it is ready for one. Kept across scenes once created, and a
// countdown carries on through a scene change.
class DelayAdsDisplayer : public engine::Behaviour {
public:
    enum class AdType { interstitial = 0, openApp = 1 };

    // Set when the component is created.
    static engine::Ref<DelayAdsDisplayer> instance;

    engine::ObjectRef popup;
    engine::Ref<engine::ui::Text> counterText;
    // Seconds left of the running countdown.
    float counter = 0;

    // With a delay of 3 the popup shows 3, 2, 1 and 0, a second each, and the ad follows.
    void ShowDelayAd(AdType adType, float Delay);

protected:
    void awake() override;
    void onDestroy() override;

private:
    engine::Routine countdown(AdType adType, float Delay);

    const engine::WaitAwaiter sec1 = engine::seconds(1);  // made once, reused for every tick
};
