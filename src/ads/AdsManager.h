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
struct AdRequest;
class RewardedAd;
}  // namespace ads
namespace ui {
class Slider;
class Text;
}  // namespace ui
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

    bool showLogs = true;
    std::string BannerID;         // empty: the SDK's test unit
    std::string RewardedVideoID;  // empty: the SDK's test unit
    std::string PrivacyPolicyLink;
    engine::Ref<engine::ui::Text> AgeValue;
    engine::Ref<engine::ui::Slider> AgeSlider;
    engine::ObjectRef adsConsentPopup;
    std::string nextSceneName = "LoadNextScene";
    float timeToLoadNextScene = 3;

    // The saved age (default 16) and consent answer (-1 not answered, 1 given, 0 refused or
    // under 16).
    static int PlayerAge();
    static void PlayerAge(int age);
    static int PlayerAcceptConcent();
    static void PlayerAcceptConcent(int consent);

    // The reward promised by the rewarded ad being shown (main loop only).
    static std::string rewardType;
    static int rewardAmount;

    // Raised before the game shows its own full-screen content or opens an outside page, so the
    // return to the game is not taken for an ordinary resume.
    bool showingAd = false;

    // The splash scene's start-up (its manager runs it when it wakes): logs on or off, kept across
    // scenes, time scale 1, the screen kept on, then the consent gate or, with the answer known,
    // the SDK and the timer for the next scene.
    void StartUp();

    // The consent gate's handlers, bound in the splash scene.
    void OnAgeChange();
    void CheckAge();
    void SetConsent(bool Value);
    void OnPrivacyPolicy();
    // Shows the gate again if unanswered, else starts the SDK and the next scene's timer.
    void AwakeAdsmanager();
    void DeleyedForNextScane();

    // Privacy settings first, then the SDK; its completion asks for the first ads on the main loop.
    void InitAdSdk();
    // Sets the partners' consent (global to the SDK) and returns a request marked for restricted
    // data processing.
    engine::ads::AdRequest CreateAdRequest();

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

protected:
    void awake() override;

private:
    engine::ads::AdsSdk* sdk() const;
    void InitAdsManager();
    void setRequestConfiguration(engine::ads::AdsSdk& ads);

    // Written by the SDK's load callback on its thread, read on the main loop.
    std::shared_ptr<std::atomic<std::shared_ptr<engine::ads::RewardedAd>>> rewardedAd_ =
        std::make_shared<std::atomic<std::shared_ptr<engine::ads::RewardedAd>>>();
};
