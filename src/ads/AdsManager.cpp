#include "ads/AdsManager.h"

#include "ads/MainThreadHandleWork.h"
#include "ads/RewardOnce.h"
#include "engine/Log.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "platform/ads_sdk/AdsSdk.h"
#include "platform/ads_sdk/FullScreenAd.h"
#include "platform/analytics/Analytics.h"

engine::Ref<AdsManager> AdsManager::instance;
std::string AdsManager::rewardType;
int AdsManager::rewardAmount = 0;

AdsManager* AdsManager::Instance(const engine::Runtime& runtime) {
    if (AdsManager* cached = instance.get(); cached && &cached->runtime() == &runtime) return cached;
    instance.reset(runtime.findObjectOfType<AdsManager>());
    return instance.get();
}

void AdsManager::LogEvent(const std::string& Information) {
    if (auto* analytics = runtime().services().find<engine::Analytics>()) analytics->logEvent(Information);
    engine::Log::info("----------------------------Log:" + Information);
}

void AdsManager::ShowAds(bool) {
    // Nothing can be loaded yet, so this is always the miss path.
    LogEvent("Add_Miss_Interstitial");
}

engine::ads::AdsSdk* AdsManager::sdk() const { return runtime().services().find<engine::ads::AdsSdk>(); }

void AdsManager::RequestAndLoadInterstitialAd() {}
void AdsManager::RequestAndLoadRewardedInterstitialAd() {}

void AdsManager::RequestAndLoadRewardedAd() {
    engine::ads::AdsSdk* ads = sdk();
    if (!ads) return;
    if (auto old = rewardedAd_->exchange(nullptr)) old->destroy();
    const std::string unit = RewardedVideoID.empty() ? engine::ads::TestUnits::rewarded : RewardedVideoID;
    // The callback and the ad's events run on the SDK's thread: they log, store the ad, and hand
    // everything else to the main loop. The promised reward is read there, not here.
    engine::ads::RewardedAd::load(*ads, unit, {}, [slot = rewardedAd_, ads](std::shared_ptr<engine::ads::RewardedAd> ad,
                                                                          const engine::ads::AdError* error) {
        if (!ad) {
            engine::Log::error("Rewarded ad failed to load an ad with error : " + (error ? error->message : ""));
            return;
        }
        engine::ads::FullScreenEvents events;
        events.OnAdFullScreenContentClosed = [] {
            MainThreadHandleWork::RequestAndLoadSdkRewardedAd();
            engine::Log::info("Rewarded ad full screen content closed.");
        };
        events.OnAdFullScreenContentFailed = [ads](const engine::ads::AdError& failure) {
            engine::Log::error("Rewarded ad failed to open full screen content with error : " + failure.message);
            MainThreadHandleWork::RequestAndLoadSdkRewardedAd();
            ads->executeOnMainThread(
                [] { MainThreadHandleWork::RewardedShowFailed(AdsManager::rewardType, AdsManager::rewardAmount, false); });
        };
        ad->setEvents(std::move(events));
        slot->store(std::move(ad));
    });
}

bool AdsManager::ShowRewardedAd(const std::string& _rewardType, int _reward) {
    rewardType = _rewardType;
    rewardAmount = _reward;
    if (auto ad = rewardedAd_->load(); ad && ad->canShowAd()) {
        showingAd = true;
        ad->show(RewardOnce::handler(rewardType, rewardAmount));
        return true;
    }
    RequestAndLoadRewardedAd();
    RequestAndLoadRewardedInterstitialAd();
    LogEvent("Add_Miss_Rewarded");
    return false;
}

STEADY_REGISTER(AdsManager) {
    r.field("RewardedVideoID", &AdsManager::RewardedVideoID)
        .method("LogEvent", &AdsManager::LogEvent)
        .method("ShowAds", &AdsManager::ShowAds);
}
