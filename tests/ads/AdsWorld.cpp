#include "AdsWorld.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "ads/MainThreadHandleWork.h"
#include "engine/EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "platform/analytics/Analytics.h"
#include "platform/ui/Slider.h"
#include "support/AnalyticsLog.h"

namespace ads_test {

AdsWorld::AdsWorld(Options options) : options_(std::move(options)) {
    engine::Log::setConsole(false);
    analytics = &engine::Analytics::install(runtime, dir / "events.jsonl");
    sdk = &engine::ads::AdsSdk::install(runtime, {options_.mode, options_.sdk, {}});
    if (options_.mode == engine::ads::SdkThread::Mode::Driven)
        runtime.addHook(engine::FramePhase::Input, [this] { sdk->thread().advance(kStep); });
    auto scenes = std::make_unique<engine_test::ScriptedScenes>();
    scenes->add("Splash", [this](engine::Scene& scene) {
        auto& object = scene.createObject("AdsManager");
        object.addComponent<MainThreadHandleWork>();
        popups = &object.addComponent<PopupProbe>();
        consentPopup = &scene.createObject("Consent");
        consentPopup->setActive(false);
        ageSlider = &scene.createObject("Age").addComponent<engine::ui::Slider>();
        ageSlider->setMinValue(8);
        ageSlider->setMaxValue(60);
        ageSlider->setValue(8);
        auto& manager = object.addComponent<AdsManager>();
        manager.adsConsentPopup.reset(consentPopup);
        manager.AgeSlider.reset(ageSlider);
        manager.nextSceneName = "Main";
        manager.PrivacyPolicyLink = "https://example.com/privacy";
        manager.UseAppOpenAd = options_.useAppOpenAd;
        manager.useRewardedInter = options_.useRewardedInter;
        ads = &manager;
        return true;
    });
    scenes->add("Main", [](engine::Scene&) { return true; });
    scenes->add("Gameplay", [](engine::Scene&) { return true; });
    runtime.scenes().setSource(std::move(scenes));
}

AdsWorld::~AdsWorld() { engine::Log::setConsole(true); }

void AdsWorld::start() {
    if (options_.consent != -1) AdsManager::PlayerAcceptConcent(options_.consent);
    if (options_.age != -1) AdsManager::PlayerAge(options_.age);
    runtime.scenes().loadSceneNow("Splash");
}

void AdsWorld::settle() {
    start();
    play(8);
}

bool AdsWorld::playUntil(const std::function<bool()>& done, float seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<float>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        runtime.frame(kStep);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void AdsWorld::loadScene(const char* name) {
    runtime.scenes().loadScene(name);
    frames(2);
}

void AdsWorld::backgroundAndBack() {
    runtime.notifyApplicationPause(true);
    frames(1);
    runtime.notifyApplicationPause(false);
    frames(1);
}

std::vector<engine::ads::LoadRecord> AdsWorld::loadsOf(engine::ads::AdFormat format) const {
    std::vector<engine::ads::LoadRecord> out;
    for (auto& load : sdk->loads())
        if (load.format == format) out.push_back(load);
    return out;
}

std::vector<std::string> AdsWorld::events() const {
    analytics->flush();
    return test_support::eventNamesIn(analytics->file());
}

int AdsWorld::eventCount(const std::string& name) const {
    const auto all = events();
    return static_cast<int>(std::count(all.begin(), all.end(), name));
}

}  // namespace ads_test
