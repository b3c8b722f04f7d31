#include "ads/AdsManager.h"

#include <cmath>

#include "core/Constants.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "platform/ads_sdk/AdsSdk.h"
#include "platform/ads_sdk/BannerView.h"
#include "platform/analytics/Analytics.h"
#include "platform/app/Application.h"
#include "platform/app/Window.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

engine::Ref<AdsManager> AdsManager::instance;
// Static so that the failure handler, which holds no pointer to a manager, can still read the
// promise on the main loop.
std::string AdsManager::rewardType;
int AdsManager::rewardAmount = 0;

namespace {

constexpr std::string_view ageKey = "PlayerAge";
constexpr std::string_view consentKey = "isConsentYes";
constexpr int defaultAge = 16;
constexpr int consentAge = 16;  // below it, no consent question
constexpr int childAge = 13;    // below it, requests are child-directed
constexpr int resumesPerAppOpenAd = 3;

bool inSplash(const engine::Scene& scene) { return scene.buildIndex() == static_cast<int>(Constants::Scene::Splash); }

}  // namespace

AdsManager::AdsManager() = default;
AdsManager::~AdsManager() = default;

// Trusts the cache only while it still resolves and belongs to the runtime asked about; otherwise
// it searches again. A failed search leaves the cache empty, so the next call searches once more.
AdsManager* AdsManager::Instance(const engine::Runtime& runtime) {
    if (AdsManager* cached = instance.get(); cached && &cached->runtime() == &runtime) return cached;
    instance.reset(runtime.findObjectOfType<AdsManager>());
    return instance.get();
}

void AdsManager::LogEvent(const std::string& Information) {
    if (auto* analytics = runtime().services().find<engine::Analytics>()) analytics->logEvent(Information);
    engine::Log::info("----------------------------Log:" + Information);
}

int AdsManager::PlayerAge() { return engine::Prefs::store().getInt(ageKey, defaultAge); }
void AdsManager::PlayerAge(int age) { engine::Prefs::store().setInt(ageKey, age); }
// -1 stands for a missing key, which is how the rest of the code recognises an unanswered
// question.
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
    const bool splash = inSplash(gameObject().scene());
    if (AdsManager* kept = keptManager(runtime()); kept && kept != this) {
        instance.reset(kept);
        setEnabled(false);
        runtime().destroy(gameObject());
        if (splash) kept->invoke("DeleyedForNextScane", kept->timeToLoadNextScene);
        return;
    }
    if (splash) StartUp();
}

void AdsManager::onDestroy() {
    if (sceneListener_) scenes().removeActiveSceneChanged(sceneListener_);
    sceneListener_ = 0;
    bannerView_.reset();
    if (instance.get() == this) instance.reset();
}

void AdsManager::StartUp() {
    instance.reset(this);
    engine::Log::setEnabled(showLogs);
    runtime().dontDestroyOnLoad(gameObject());
    runtime().setTimeScale(1);
    if (auto* ads = sdk()) ads->setAppPauseOnBackground(true);
    if (auto* app = runtime().services().find<engine::Application>()) app->setScreenSleepAllowed(false);
    if (!sceneListener_)
        sceneListener_ = scenes().onActiveSceneChanged([this](engine::Scene& next) { onSceneChanged(next); });
    if (PrivacyPolicyLink.empty()) engine::Log::error("-------------------------Ad Privacy policy from sheet");
    // The one request made before the player has answered: a plain one, with no partner settings.
    LoadOpenAppAd(true);
    InitAdsManager();
}

void AdsManager::InitAdsManager() {
    // Until there is an answer, neither the SDK nor the scene timer starts; CheckAge or SetConsent
    // carries on from here.
    if (PlayerAcceptConcent() == -1) {
        if (adsConsentPopup) adsConsentPopup->setActive(true);
        return;
    }
    InitAdSdk();
    engine::Log::error("LoadNextScene called");
    // The method is named by a string, which has to match its registration at the end of the file.
    invoke("DeleyedForNextScane", timeToLoadNextScene);
}

void AdsManager::AwakeAdsmanager() { InitAdsManager(); }

void AdsManager::DeleyedForNextScane() {
    engine::Log::info("comming to change scene ");
    scenes().loadScene(nextSceneName);
}

// Saves the age cut to a whole number, so 17.9 is stored and shown as 17. The 18+ text begins at
// 19; 18.5 still reads 18.
void AdsManager::OnAgeChange() {
    if (!AgeSlider) return;
    const float age = AgeSlider->value();
    PlayerAge(static_cast<int>(age));
    if (AgeValue)
        AgeValue->text = age >= 19 ? "I am 18+ Years Old" : "I am " + std::to_string(static_cast<int>(age)) + " Years Old";
}

// Under 16 the refusal is recorded without asking, the SDK starts and the next scene follows in a
// second. From 16 up the consent popup opens. Without a slider the age counts as 16, which is not
// below the limit, so the question is asked.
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
    // Stored before InitAdSdk, which reads it: with -1 still saved, the requests would go out with
    // no child-directed choice.
    PlayerAcceptConcent(Value ? 1 : 0);
    invoke("DeleyedForNextScane", 1.0f);
    InitAdSdk();
}

void AdsManager::OnPrivacyPolicy() {
    showingAd = true;
    if (auto* app = runtime().services().find<engine::Application>()) app->openURL(PrivacyPolicyLink);
}

void AdsManager::setRequestConfiguration(engine::ads::AdsSdk& ads) {
    // Starts from the SDK's current configuration, so settings other than the child tag are kept.
    engine::ads::RequestConfiguration configuration = ads.requestConfiguration();
    if (PlayerAcceptConcent() == -1) {
        configuration.tagForChildDirectedTreatment = engine::ads::ChildDirectedTag::Unspecified;
    } else {
        // Separate from the consent limit: 12 is tagged as a child, 13 is not, and a player of 15
        // is refused consent yet not tagged as a child.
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
            manager->ShowBanner();
            manager->RequestAndLoadInterstitialAd();
        });
    });
}

engine::ads::AdRequest AdsManager::CreateAdRequest() {
    engine::ads::AdRequest request;
    if (engine::ads::AdsSdk* ads = sdk()) {
        // Only a stored 1 counts as consent; a refusal and a missing answer are both passed on as
        // no. The do-not-sell settings below do not depend on the answer.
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

// Null when no SDK service is installed, so each caller checks before use.
engine::ads::AdsSdk* AdsManager::sdk() const { return runtime().services().find<engine::ads::AdsSdk>(); }

void AdsManager::onMainLoop(engine::ads::AdsSdk& ads, engine::Runtime& world, void (*step)(AdsManager&)) {
    ads.executeOnMainThread([&world, step] {
        if (AdsManager* manager = AdsManager::Instance(world)) step(*manager);
    });
}

// Banner sizes are in density-independent pixels. A desktop window has no density, so it counts
// as a landscape phone of that shape, 360 of them high.
int AdsManager::screenWidthDp() const {
    constexpr double landscapeHeightDp = 360;
    const auto* window = runtime().services().find<engine::Window>();
    const engine::Window::Settings standard;
    const double width = window && window->size().height > 0 ? window->size().width : standard.width;
    const double height = window && window->size().height > 0 ? window->size().height : standard.height;
    return static_cast<int>(std::lround(landscapeHeightDp * width / height));
}

void AdsManager::ShowBanner() { RequestBannerAd(); }

void AdsManager::RequestBannerAd() {
    engine::Log::info("banner normal load request called  " + BannerID);
    engine::ads::AdsSdk* ads = sdk();
    if (!ads) return;
    const std::string unit = BannerID.empty() ? engine::ads::TestUnits::banner : BannerID;
    bannerView_.reset();
    bannerAdSize = engine::ads::AdSize::landscapeAnchoredAdaptive(screenWidthDp());
    bannerView_ = std::make_unique<engine::ads::BannerView>(*ads, unit, bannerAdSize, bannerPosition);
    engine::ads::BannerView::Events events;
    events.OnBannerAdLoaded = [showing = bannerShowing_] {
        showing->store(true);
        engine::Log::info("Banner view loaded an ad.");
    };
    events.OnBannerAdLoadFailed = [showing = bannerShowing_](const engine::ads::AdError& error) {
        showing->store(false);
        engine::Log::error("Banner view failed to load an ad with error : " + error.message);
    };
    events.OnAdFullScreenContentOpened = [] { engine::Log::info("Banner view full screen content opened."); };
    events.OnAdFullScreenContentClosed = [showing = bannerShowing_] {
        showing->store(false);
        engine::Log::info("Banner view full screen content closed.");
    };
    bannerView_->setEvents(std::move(events));
    bannerView_->loadAd(CreateAdRequest());
}

void AdsManager::HideBanner() { bannerView_.reset(); }
void AdsManager::HideBanner_Simple() { bannerView_.reset(); }

// A banner that failed (or is still loading) is asked for again here, and only here.
void AdsManager::onSceneChanged(engine::Scene& next) {
    if (IsBannerAdShowing() || inSplash(next)) return;
    engine::Log::info("Loading_Banner_On_Scene_Load");
    RequestBannerAd();
}

// Every third return to the foreground that the game did not cause itself brings an app-open ad.
void AdsManager::onApplicationPause(bool paused) {
    if (paused || inSplash(scenes().activeScene())) return;
    if (!showingAd) {
        ++adcounter;
        engine::Log::info("App resumed, counted " + std::to_string(adcounter));
        if (adcounter >= resumesPerAppOpenAd) {
            adcounter = 0;
            ShowOpenApp(0, true);
        }
    }
    showingAd = false;
}

STEADY_REGISTER(AdsManager) {
    r.field("showLogs", &AdsManager::showLogs)
        .field("BannerID", &AdsManager::BannerID)
        .field("InterstitialID", &AdsManager::InterstitialID)
        .field("RewardedVideoID", &AdsManager::RewardedVideoID)
        .field("RewardedInterID", &AdsManager::RewardedInterID)
        .field("useRewardedInter", &AdsManager::useRewardedInter)
        .field("AppOpenAdID", &AdsManager::AppOpenAdID)
        .field("UseAppOpenAd", &AdsManager::UseAppOpenAd)
        .field("bannerPosition", &AdsManager::bannerPosition)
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
        .method("ShowBanner", &AdsManager::ShowBanner)
        .method("HideBanner", &AdsManager::HideBanner)
        .method("HideBanner_Simple", &AdsManager::HideBanner_Simple)
        .method("ShowAds", &AdsManager::ShowAds)
        .method("ShowRewardedInterstitialAd", &AdsManager::ShowRewardedInterstitialAd)
        .method("LoadOpenAppAd", &AdsManager::LoadOpenAppAd);
}
