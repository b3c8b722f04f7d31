#pragma once
#include <string>
#include <string_view>

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine {
class Runtime;
}

// The game's one ad component. So far only what the level flow asks of it: analytics events
// and interstitial requests. No ad network is wired in yet, so no interstitial is ever ready
// and every request counts as a miss.
class AdsManager : public engine::Behaviour {
public:
    // Set on first use by `Instance`.
    static engine::Ref<AdsManager> instance;

    // The ad manager of the loaded scenes (those of `runtime`), or nullptr when none holds one;
    // callers then skip everything ad-related.
    static AdsManager* Instance(const engine::Runtime& runtime);

    // Raised before the game shows its own full-screen content or opens an outside page, so the
    // return to the game is not taken for an ordinary resume.
    bool showingAd = false;

    // Sends the named analytics event (no parameters) and writes its log line.
    void LogEvent(const std::string& Information);

    // Shows an interstitial if one is ready; otherwise records the miss. The flag is ignored.
    void ShowAds(bool showDelayPopup);

    // Loads for the full-screen formats, asked for again after an ad closes or fails to open.
    void RequestAndLoadInterstitialAd();
    void RequestAndLoadRewardedAd();
    void RequestAndLoadRewardedInterstitialAd();
    // Shows a rewarded video granting `amount` of `rewardType` when watched; false when none is
    // ready (always, until an ad network is wired in), after recording the miss.
    bool ShowRewardedAd(const std::string& rewardType, int amount);
};
