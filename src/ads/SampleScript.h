#pragma once
#include <string>

#include "engine/Behaviour.h"

// The ad test scene's buttons: each asks the ad manager for one thing, so a developer can watch
// ads and their timing around scene switches. No other component calls it.
class SampleScript : public engine::Behaviour {
public:
    void OnInterstitial();
    // A rewarded ad promising nothing: its reward only resets the time scale.
    void OnRewarded();
    void OnSceneSwitch(const std::string& SceneName);
    void OnRateUs();

protected:
    void start() override;
};
