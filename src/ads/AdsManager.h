#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "ads/AdSlot.h"
#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "platform/ads_sdk/AdTypes.h"

namespace engine {
class Runtime;
class Scene;
namespace ads {
class AdsSdk;
class AppOpenAd;
class BannerView;
class InterstitialAd;
class RewardedAd;
class RewardedInterstitialAd;
}  // namespace ads
namespace ui {
class Slider;
class Text;
}  // namespace ui
}  // namespace engine

// The game's one ad component and the only code that talks to the ads SDK (the runtime's
// `engine::ads::AdsSdk` service; without one nothing loads and every request is a miss). The
// splash scene's manager starts up, runs the consent gate and lives across every later scene;
// the managers the later scenes carry stand in for it only when the game was started past the
// splash scene, and otherwise remove themselves.
//
// The SDK's callbacks run on its thread. They only log, store or clear a loaded ad (the slots
// below are atomic) or the banner flag; everything further is handed to the main loop.
class AdsManager : public engine::Behaviour {
public:
    // Set on first use by `Instance`, or by the splash scene's start-up.
    static engine::Ref<AdsManager> instance;

    // The ad manager of the loaded scenes (those of `runtime`), or nullptr when none holds one;
    // callers then skip everything ad-related.
    static AdsManager* Instance(const engine::Runtime& runtime);

    AdsManager();
    ~AdsManager() override;

    bool showLogs = true;
    std::string BannerID;         // empty: the SDK's test unit
    std::string InterstitialID;   // empty: the SDK's test unit
    std::string RewardedVideoID;  // empty: the SDK's test unit
    std::string RewardedInterID;  // empty: the test unit when `useRewardedInter` is set
    bool useRewardedInter = true;
    std::string AppOpenAdID;  // empty: the test unit when `UseAppOpenAd` is set
    bool UseAppOpenAd = true;
    engine::ads::AdPosition bannerPosition = engine::ads::AdPosition::Bottom;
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
    // Counted returns to the foreground since the last app-open ad was due.
    int adcounter = 0;

    // The current banner, if any, and the size it was made with.
    engine::ads::BannerView* bannerView() const { return bannerView_.get(); }
    engine::ads::AdSize bannerAdSize;
    // A banner has loaded and has not failed or closed since (written on the SDK's thread).
    bool IsBannerAdShowing() const { return bannerShowing_->load(); }

    // The splash scene's start-up (its manager runs it when it wakes): logs on or off, kept across
    // scenes, time scale 1, the screen kept on, the app-open load, then the consent gate or, with
    // the answer known, the SDK and the timer for the next scene.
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

    // The banner: a new one at `bannerPosition`, as wide as the screen; shown by the SDK once
    // loaded. Hiding destroys it but leaves `IsBannerAdShowing` as it was.
    void ShowBanner();
    void RequestBannerAd();
    void HideBanner();
    void HideBanner_Simple();

    // Shows an interstitial if one is ready; otherwise records the miss and loads one for next
    // time. The flag is ignored.
    void ShowAds(bool showDelayPopup);

    // Loads for the full-screen formats, asked for again after an ad closes or fails to open.
    void RequestAndLoadInterstitialAd();
    void RequestAndLoadRewardedAd();
    // Keeps a rewarded interstitial that can still be shown; otherwise loads one when enabled.
    void RequestAndLoadRewardedInterstitialAd();
    // Shows a rewarded ad (or else a rewarded interstitial) promising `_reward` of `_rewardType`,
    // credited on the main loop once the ad has been watched to its end; false when neither is
    // ready, after the "NETWORK ERROR" popup, the miss and the loads of both.
    bool ShowRewardedAd(const std::string& _rewardType, int _reward);
    // Whether a rewarded format is ready; with `requestAd`, asks for what is missing.
    bool IsRewardedAd(bool requestAd);
    // Shows the loaded rewarded interstitial on its own, promising the stored reward.
    void ShowRewardedInterstitialAd();

    // Loads an app-open ad when enabled; with `showWhenLoad` it is shown as soon as it is there.
    void LoadOpenAppAd(bool showWhenLoad);
    // After `TimeDelay` seconds of game time, shows the loaded app-open ad; if none is ready and
    // `LoadAd` is set, records the miss and loads one.
    void ShowOpenApp(float TimeDelay, bool LoadAd);

    // For the delayed ads: raises `showingAd` and shows the loaded ad of that kind; false, with
    // nothing shown, when none is ready.
    bool ShowLoadedInterstitial();
    bool ShowLoadedAppOpen();

protected:
    void awake() override;
    void onDestroy() override;
    void onApplicationPause(bool paused) override;

private:
    engine::ads::AdsSdk* sdk() const;
    void InitAdsManager();
    void setRequestConfiguration(engine::ads::AdsSdk& ads);
    void onSceneChanged(engine::Scene& next);
    int screenWidthDp() const;
    engine::Routine openAppAfter(float TimeDelay, bool LoadAd);
    // Any thread: queues `step` for `world`'s main loop, where it reaches the ad manager of that
    // world if there still is one.
    static void onMainLoop(engine::ads::AdsSdk& ads, engine::Runtime& world, void (*step)(AdsManager&));

    AdSlot<engine::ads::InterstitialAd> interstitialAd;
    AdSlot<engine::ads::RewardedAd> rewardedAd;
    AdSlot<engine::ads::RewardedInterstitialAd> rewardedInterstitialAd;
    AdSlot<engine::ads::AppOpenAd> appOpenad;
    std::unique_ptr<engine::ads::BannerView> bannerView_;
    std::shared_ptr<std::atomic<bool>> bannerShowing_ = std::make_shared<std::atomic<bool>>(false);
    int sceneListener_ = 0;
};
