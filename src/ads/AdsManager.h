#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine {
class Runtime;
namespace ads {
class AdsSdk;
class RewardedAd;
}  // namespace ads
}  // namespace engine

// The game's one ad component and the only code that talks to the ads SDK (the runtime's
// `engine::ads::AdsSdk` service; without one nothing loads and every request is a miss). So far:
// analytics events, interstitial requests (always a miss) and the rewarded ad.
class AdsManager : public engine::Behaviour {
public:
    // Set on first use by `Instance`.
    static engine::Ref<AdsManager> instance;

    // The ad manager of the loaded scenes (those of `runtime`), or nullptr when none holds one;
    // callers then skip everything ad-related.
    static AdsManager* Instance(const engine::Runtime& runtime);

    std::string RewardedVideoID;  // empty: the SDK's test unit

    // The reward promised by the rewarded ad being shown (main loop only).
    static std::string rewardType;
    static int rewardAmount;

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
    // Shows a rewarded ad promising `_reward` of `_rewardType`, credited on the main loop once the
    // ad has been watched to its end; false when none is ready, after recording the miss and
    // asking for new ads.
    bool ShowRewardedAd(const std::string& _rewardType, int _reward);

private:
    engine::ads::AdsSdk* sdk() const;

    // Written by the SDK's load callback on its thread, read on the main loop.
    std::shared_ptr<std::atomic<std::shared_ptr<engine::ads::RewardedAd>>> rewardedAd_ =
        std::make_shared<std::atomic<std::shared_ptr<engine::ads::RewardedAd>>>();
};
