#include "ads/SampleScript.h"

#include "ads/AdsManager.h"
#include "engine/Log.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"

void SampleScript::start() { engine::Log::info("Next Scene Awake : " + std::to_string(time().time())); }

void SampleScript::OnInterstitial() {
    if (AdsManager* ads = AdsManager::Instance(runtime())) ads->ShowAds(false);
}

void SampleScript::OnRewarded() {
    if (AdsManager* ads = AdsManager::Instance(runtime())) ads->ShowRewardedAd("", 0);
}

void SampleScript::OnSceneSwitch(const std::string& SceneName) {
    engine::Log::info("Time switching Scene : " + std::to_string(time().time()));
    if (AdsManager* ads = AdsManager::Instance(runtime())) ads->ShowAds(false);
    scenes().loadScene(SceneName);
}

// The rate-us prompt is the front end's, a later module than this one: reached by type name.
void SampleScript::OnRateUs() {
    engine::Behaviour* prompt = nullptr;
    runtime().forEachLiveComponent(false, [&](engine::Behaviour& b) {
        if (!prompt && b.typeName() == "RateUS_Popup") prompt = &b;
    });
    if (prompt) prompt->call("CheckRateUS");
}

STEADY_REGISTER(SampleScript) {
    r.method("OnInterstitial", &SampleScript::OnInterstitial)
        .method("OnRewarded", &SampleScript::OnRewarded)
        .method("OnSceneSwitch", &SampleScript::OnSceneSwitch)
        .method("OnRateUs", &SampleScript::OnRateUs);
}
