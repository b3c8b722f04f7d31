#include "ads/AdsManager.h"

#include "ads/MainThreadHandleWork.h"
#include "ads/RewardOnce.h"
#include "core/Constants.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "platform/ads_sdk/AdsSdk.h"
#include "platform/ads_sdk/FullScreenAd.h"
#include "platform/analytics/Analytics.h"
#include "platform/app/Application.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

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

namespace {

constexpr std::string_view ageKey = "PlayerAge";
constexpr std::string_view consentKey = "isConsentYes";
constexpr int defaultAge = 16;
constexpr int consentAge = 16;  // below it, no consent question
constexpr int childAge = 13;    // below it, requests are child-directed

}  // namespace

int AdsManager::PlayerAge() { return engine::Prefs::store().getInt(ageKey, defaultAge); }
void AdsManager::PlayerAge(int age) { engine::Prefs::store().setInt(ageKey, age); }
int AdsManager::PlayerAcceptConcent() { return engine::Prefs::store().getInt(consentKey, -1); }
void AdsManager::PlayerAcceptConcent(int consent) { engine::Prefs::store().setInt(consentKey, consent); }

namespace {

AdsManager* keptManager(engine::Runtime& runtime) {
    for (const auto& object : runtime.scenes().persistentScene().objects())
        if (auto* manager = object->getComponent<AdsManager>(); manager && !object->isDestroying()) return manager;
    return nullptr;
}

}  // namespace

// One manager for the whole run: the splash scene's, kept across scenes. A later scene's copy
// steps aside for it, and so does the splash scene's own when that scene loads again, leaving the
// kept one to move on to the next scene (its SDK is already started). Without a kept manager
// (the game started in a later scene) a scene's copy is a face for that scene's ad requests.
void AdsManager::awake() {
    const bool splash = gameObject().scene().buildIndex() == static_cast<int>(Constants::Scene::Splash);
    if (AdsManager* kept = keptManager(runtime()); kept && kept != this) {
        instance.reset(kept);
        setEnabled(false);
        runtime().destroy(gameObject());
        if (splash) kept->invoke("DeleyedForNextScane", kept->timeToLoadNextScene);
        return;
    }
    if (splash) StartUp();
}

void AdsManager::StartUp() {
    engine::Log::setEnabled(showLogs);
    runtime().dontDestroyOnLoad(gameObject());
    runtime().setTimeScale(1);
    if (auto* ads = sdk()) ads->setAppPauseOnBackground(true);
    if (auto* app = runtime().services().find<engine::Application>()) app->setScreenSleepAllowed(false);
    if (PrivacyPolicyLink.empty()) engine::Log::error("-------------------------Ad Privacy policy from sheet");
    InitAdsManager();
}

void AdsManager::InitAdsManager() {
    if (PlayerAcceptConcent() == -1) {
        if (adsConsentPopup) adsConsentPopup->setActive(true);
        return;
    }
    InitAdSdk();
    engine::Log::error("LoadNextScene called");
    invoke("DeleyedForNextScane", timeToLoadNextScene);
}

void AdsManager::AwakeAdsmanager() { InitAdsManager(); }

void AdsManager::DeleyedForNextScane() {
    engine::Log::info("comming to change scene ");
    scenes().loadScene(nextSceneName);
}

void AdsManager::OnAgeChange() {
    if (!AgeSlider) return;
    const float age = AgeSlider->value();
    PlayerAge(static_cast<int>(age));
    if (AgeValue)
        AgeValue->text = age >= 19 ? "I am 18+ Years Old" : "I am " + std::to_string(static_cast<int>(age)) + " Years Old";
}

void AdsManager::CheckAge() {
    const float age = AgeSlider ? AgeSlider->value() : static_cast<float>(defaultAge);
    if (age < consentAge) {
        PlayerAcceptConcent(0);
        InitAdSdk();
        invoke("DeleyedForNextScane", 1.0f);
        return;
    }
    if (adsConsentPopup) adsConsentPopup->setActive(true);
}

void AdsManager::SetConsent(bool Value) {
    PlayerAcceptConcent(Value ? 1 : 0);
    invoke("DeleyedForNextScane", 1.0f);
    InitAdSdk();
}

void AdsManager::OnPrivacyPolicy() {
    showingAd = true;
    if (auto* app = runtime().services().find<engine::Application>()) app->openURL(PrivacyPolicyLink);
}

void AdsManager::setRequestConfiguration(engine::ads::AdsSdk& ads) {
    engine::ads::RequestConfiguration configuration = ads.requestConfiguration();
    if (PlayerAcceptConcent() == -1) {
        configuration.tagForChildDirectedTreatment = engine::ads::ChildDirectedTag::Unspecified;
    } else {
        const bool child = PlayerAge() < childAge;
        ads.mediation().setAppLovinIsAgeRestrictedUser(child);
        configuration.tagForChildDirectedTreatment =
            child ? engine::ads::ChildDirectedTag::True : engine::ads::ChildDirectedTag::False;
    }
    ads.setRequestConfiguration(configuration);
}

void AdsManager::InitAdSdk() {
    LogEvent("Splash_Scene");
    engine::ads::AdsSdk* ads = sdk();
    if (!ads) return;
    setRequestConfiguration(*ads);
    engine::Runtime* world = &runtime();
    ads->initialize([ads, world] {
        ads->executeOnMainThread([world] {
            AdsManager* manager = AdsManager::Instance(*world);
            if (!manager) return;
            engine::Log::info("Initialization complete");
            manager->RequestAndLoadRewardedAd();
            manager->RequestAndLoadRewardedInterstitialAd();
            manager->RequestAndLoadInterstitialAd();
        });
    });
}

engine::ads::AdRequest AdsManager::CreateAdRequest() {
    engine::ads::AdRequest request;
    if (engine::ads::AdsSdk* ads = sdk()) {
        const bool yes = PlayerAcceptConcent() == 1;
        auto& partners = ads->mediation();
        partners.setIronSourceConsent(yes);
        partners.setIronSourceMetaData("do_not_sell", "true");
        partners.setDtExchangeGdprConsent(yes);
        partners.setDtExchangeCcpaString("1YNN");
        partners.setAppLovinHasUserConsent(yes);
        partners.setAppLovinDoNotSell(true);
        partners.setPartnerMetaData("gdpr.consent", yes ? "true" : "false");
        partners.setPartnerMetaData("privacy.consent", yes ? "true" : "false");
    }
    request.extras["rdp"] = "1";
    return request;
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
    r.field("showLogs", &AdsManager::showLogs)
        .field("BannerID", &AdsManager::BannerID)
        .field("RewardedVideoID", &AdsManager::RewardedVideoID)
        .field("PrivacyPolicyLink", &AdsManager::PrivacyPolicyLink)
        .field("AgeValue", &AdsManager::AgeValue)
        .field("AgeSlider", &AdsManager::AgeSlider)
        .field("adsConsentPopup", &AdsManager::adsConsentPopup)
        .field("nextSceneName", &AdsManager::nextSceneName)
        .field("timeToLoadNextScene", &AdsManager::timeToLoadNextScene)
        .method("OnAgeChange", &AdsManager::OnAgeChange)
        .method("CheckAge", &AdsManager::CheckAge)
        .method("SetConsent", &AdsManager::SetConsent)
        .method("OnPrivacyPolicy", &AdsManager::OnPrivacyPolicy)
        .method("AwakeAdsmanager", &AdsManager::AwakeAdsmanager)
        .method("DeleyedForNextScane", &AdsManager::DeleyedForNextScane)
        .method("LogEvent", &AdsManager::LogEvent)
        .method("ShowAds", &AdsManager::ShowAds);
}
