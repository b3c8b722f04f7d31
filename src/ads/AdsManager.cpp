#include "ads/AdsManager.h"

#include "engine/Log.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "platform/analytics/Analytics.h"

engine::Ref<AdsManager> AdsManager::instance;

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

// No ad network is wired in yet: a load has nothing to ask.
void AdsManager::RequestAndLoadInterstitialAd() {}
void AdsManager::RequestAndLoadRewardedAd() {}
void AdsManager::RequestAndLoadRewardedInterstitialAd() {}

bool AdsManager::ShowRewardedAd(const std::string&, int) {
    LogEvent("Add_Miss_Rewarded");
    return false;
}

STEADY_REGISTER(AdsManager) {
    r.method("LogEvent", &AdsManager::LogEvent).method("ShowAds", &AdsManager::ShowAds);
}
