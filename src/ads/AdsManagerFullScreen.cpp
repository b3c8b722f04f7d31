// The ad manager's full-screen formats: interstitial, rewarded ad, rewarded interstitial and
// app-open ad, when each is loaded, shown and replaced, and how a reward or a failure to open
// reaches the game. Load and ad events run on the SDK's thread; they log, fill or empty a slot,
// and hand the rest to the main loop.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <memory>
#include <optional>

#include "ads/AdsManager.h"
#include "ads/MainThreadHandleWork.h"
#include "ads/RewardOnce.h"
#include "core/MessagePopups.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/ads_sdk/AdsSdk.h"
#include "platform/ads_sdk/FullScreenAd.h"

using engine::ads::AdError;

namespace {

std::string trimmed(const std::string& text) {
    auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    auto begin = std::find_if_not(text.begin(), text.end(), blank);
    auto end = std::find_if_not(text.rbegin(), std::string::const_reverse_iterator(begin), blank).base();
    return std::string(begin, end);
}

// The unit of a format that also needs its enable flag: the test unit for an empty identifier
// when enabled, nothing (after the error line) when empty or disabled.
std::optional<std::string> enabledUnit(const std::string& id, bool enabled, const char* testUnit, const char* disabled) {
    const bool empty = trimmed(id).empty();
    if (empty && enabled) return std::string(testUnit);
    if (empty || !enabled) {
        engine::Log::error(disabled);
        return std::nullopt;
    }
    return id;
}

// Reports a rewarded format's failure to open with the reward promised for it. The promise is
// main-loop state, so it is read there.
void reportFailureOnMainLoop(engine::ads::AdsSdk& ads) {
    ads.executeOnMainThread(
        [] { MainThreadHandleWork::RewardedShowFailed(AdsManager::rewardType, AdsManager::rewardAmount, false); });
}

}  // namespace

// --- Interstitial -------------------------------------------------------------------------------

void AdsManager::RequestAndLoadInterstitialAd() {
    engine::ads::AdsSdk* ads = sdk();
    if (!ads) return;
    if (auto old = interstitialAd.take()) old->destroy();
    const std::string unit = InterstitialID.empty() ? engine::ads::TestUnits::interstitial : InterstitialID;
    engine::ads::InterstitialAd::load(
        *ads, unit, {}, [slot = interstitialAd](std::shared_ptr<engine::ads::InterstitialAd> ad, const AdError* error) {
            if (!ad) {
                engine::Log::error("Interstitial ad failed to load an ad with error : " + (error ? error->message : ""));
                return;
            }
            engine::Log::info("Interstitial ad loaded with response : " + ad->unit());
            engine::ads::FullScreenEvents events;
            events.OnAdPaid = [](const engine::ads::AdValue& value) {
                engine::Log::info("Interstitial ad paid " + std::to_string(value.valueMicros) + " " + value.currencyCode +
                                  ".");
            };
            events.OnAdImpressionRecorded = [] { engine::Log::info("Interstitial ad recorded an impression."); };
            events.OnAdClicked = [] { engine::Log::info("Interstitial ad was clicked."); };
            events.OnAdFullScreenContentOpened = [] { engine::Log::info("Interstitial ad full screen content opened."); };
            events.OnAdFullScreenContentClosed = [] {
                MainThreadHandleWork::RequestSdkInterstitial();
                engine::Log::info("Interstitial ad full screen content closed.");
            };
            events.OnAdFullScreenContentFailed = [](const AdError& failure) {
                MainThreadHandleWork::RequestSdkInterstitial();
                engine::Log::error("Interstitial ad failed to open full screen content with error : " + failure.message);
            };
            ad->setEvents(std::move(events));
            slot.store(std::move(ad));
        });
}

void AdsManager::ShowAds(bool) {
    if (ShowLoadedInterstitial()) return;
    RequestAndLoadInterstitialAd();
    LogEvent("Add_Miss_Interstitial");
}

bool AdsManager::ShowLoadedInterstitial() {
    auto ad = interstitialAd.ready();
    if (!ad) return false;
    showingAd = true;
    ad->show();
    return true;
}

// --- Rewarded ad --------------------------------------------------------------------------------

void AdsManager::RequestAndLoadRewardedAd() {
    engine::ads::AdsSdk* ads = sdk();
    if (!ads) return;
    if (auto old = rewardedAd.take()) old->destroy();
    const std::string unit = RewardedVideoID.empty() ? engine::ads::TestUnits::rewarded : RewardedVideoID;
    engine::ads::RewardedAd::load(
        *ads, unit, {}, [slot = rewardedAd, ads](std::shared_ptr<engine::ads::RewardedAd> ad, const AdError* error) {
            if (!ad) {
                engine::Log::error("Rewarded ad failed to load an ad with error : " + (error ? error->message : ""));
                return;
            }
            engine::ads::FullScreenEvents events;
            events.OnAdFullScreenContentClosed = [] {
                MainThreadHandleWork::RequestAndLoadSdkRewardedAd();
                engine::Log::info("Rewarded ad full screen content closed.");
            };
            events.OnAdFullScreenContentFailed = [ads](const AdError& failure) {
                engine::Log::error("Rewarded ad failed to open full screen content with error : " + failure.message);
                MainThreadHandleWork::RequestAndLoadSdkRewardedAd();
                reportFailureOnMainLoop(*ads);
            };
            ad->setEvents(std::move(events));
            slot.store(std::move(ad));
        });
}

bool AdsManager::ShowRewardedAd(const std::string& _rewardType, int _reward) {
    rewardType = _rewardType;
    rewardAmount = _reward;
    if (auto ad = rewardedAd.ready()) {
        showingAd = true;
        ad->show(RewardOnce::handler(rewardType, rewardAmount));
        return true;
    }
    if (auto ad = rewardedInterstitialAd.ready()) {
        showingAd = true;
        ad->show(RewardOnce::handler(rewardType, rewardAmount, "Rewarded interstitial ad"));
        RequestAndLoadRewardedAd();
        return true;
    }
    RequestAndLoadRewardedAd();
    RequestAndLoadRewardedInterstitialAd();
    if (MessagePopups* popups = MessagePopups::of(runtime()))
        popups->ShowPopup("popup", "NETWORK ERROR", "Ad not avaible, try again later.", false);
    LogEvent("Add_Miss_Rewarded");
    return false;
}

bool AdsManager::IsRewardedAd(bool requestAd) {
    if (rewardedAd.ready()) return true;
    if (rewardedInterstitialAd.ready()) {
        if (requestAd) RequestAndLoadRewardedAd();
        return true;
    }
    if (requestAd) {
        RequestAndLoadRewardedAd();
        RequestAndLoadRewardedInterstitialAd();
        LogEvent("Add_Miss_IsRewarded_Method");
    }
    return false;
}

// --- Rewarded interstitial ----------------------------------------------------------------------

void AdsManager::RequestAndLoadRewardedInterstitialAd() {
    if (auto loaded = rewardedInterstitialAd.get()) {
        if (loaded->canShowAd()) {
            engine::Log::info("Already have ad returning");
            return;
        }
        rewardedInterstitialAd.clearIf(loaded);
        loaded->destroy();
    }
    const auto unit = enabledUnit(RewardedInterID, useRewardedInter, engine::ads::TestUnits::rewardedInterstitial,
                                  "Rewarded Interstitials are disabled, ask from lead if need to enable them or not");
    engine::ads::AdsSdk* ads = sdk();
    if (!unit || !ads) return;
    engine::ads::RewardedInterstitialAd::load(
        *ads, *unit, CreateAdRequest(),
        [slot = rewardedInterstitialAd, ads](std::shared_ptr<engine::ads::RewardedInterstitialAd> ad,
                                             const AdError* error) {
            if (error) {
                engine::Log::error("Rewarded interstitial ad failed to load an ad with error : " + error->message);
                return;
            }
            if (!ad) {
                engine::Log::error("Unexpected error: Rewarded interstitial load event fired with null ad and null error.");
                return;
            }
            engine::ads::FullScreenEvents events;
            events.OnAdFullScreenContentOpened = [] {
                engine::Log::info("Rewarded interstitial ad full screen content opened.");
            };
            events.OnAdFullScreenContentClosed = [] {
                engine::Log::info("Rewarded interstitial ad full screen content closed.");
                MainThreadHandleWork::RequestAndLoadRewardedInterstitialAd();
            };
            events.OnAdFullScreenContentFailed = [ads](const AdError& failure) {
                engine::Log::error("Rewarded interstitial ad failed to open full screen content with error : " +
                                   failure.message);
                MainThreadHandleWork::RequestAndLoadRewardedInterstitialAd();
                reportFailureOnMainLoop(*ads);
            };
            ad->setEvents(std::move(events));
            slot.store(std::move(ad));
        });
}

void AdsManager::ShowRewardedInterstitialAd() {
    auto ad = rewardedInterstitialAd.get();
    engine::ads::AdsSdk* ads = sdk();
    if (!ad || !ads) {
        engine::Log::info("Rewarded interstitial ad is not ready yet.");
        return;
    }
    showingAd = true;
    // The reward goes through the SDK's own main-thread executor, which then hands the promised
    // reward on and asks for the next rewarded interstitial; once per show.
    auto granted = std::make_shared<std::atomic<bool>>(false);
    ad->show([ads, granted](const engine::ads::Reward& reward) {
        if (granted->exchange(true)) return;
        engine::Log::info("Rewarded interstitial ad granted a reward: " + std::to_string(reward.amount) + " " +
                          reward.type);
        ads->executeOnMainThread([] {
            MainThreadHandleWork::GiveReward(AdsManager::rewardType, AdsManager::rewardAmount);
            MainThreadHandleWork::RequestAndLoadRewardedInterstitialAd();
        });
    });
}

// --- App-open ad --------------------------------------------------------------------------------

void AdsManager::LoadOpenAppAd(bool showWhenLoad) {
    engine::Log::info("Simple open ads load called " + AppOpenAdID);
    const auto unit = enabledUnit(AppOpenAdID, UseAppOpenAd, engine::ads::TestUnits::appOpen,
                                  "Open App Ad are disabled, ask from lead if need to enable them or not");
    engine::ads::AdsSdk* ads = sdk();
    if (!unit || !ads) return;
    engine::Runtime* world = &runtime();
    engine::ads::AppOpenAd::load(
        *ads, *unit, {},
        [slot = appOpenad, ads, world, showWhenLoad](std::shared_ptr<engine::ads::AppOpenAd> ad, const AdError*) {
            if (!ad) return;  // a failed app-open load is not worth a line
            // After a close or a failure this ad is done: out of the slot, and a new one on the main loop.
            auto retire = [slot = slot.weak(), ads, world, weak = std::weak_ptr(ad)] {
                if (auto self = weak.lock()) {
                    self->destroy();
                    slot.clearIf(self);
                }
                onMainLoop(*ads, *world, [](AdsManager& m) { m.LoadOpenAppAd(false); });
            };
            engine::ads::FullScreenEvents events;
            events.OnAdFullScreenContentOpened = [] { engine::Log::info("App open ad full screen content opened."); };
            events.OnAdFullScreenContentClosed = [retire] {
                engine::Log::info("App open ad full screen content closed.");
                retire();
            };
            events.OnAdFullScreenContentFailed = [retire](const AdError& failure) {
                engine::Log::error("App open ad failed to open full screen content with error : " + failure.message);
                retire();
            };
            ad->setEvents(std::move(events));
            slot.store(std::move(ad));
            // Never over the age and consent question of a first start: it waits, loaded, for
            // the next chance once the player has answered.
            if (showWhenLoad)
                onMainLoop(*ads, *world, [](AdsManager& m) {
                    if (PlayerAcceptConcent() != -1) m.ShowOpenApp(0, true);
                });
        });
}

void AdsManager::ShowOpenApp(float TimeDelay, bool LoadAd) {
    engine::Log::info("showing open app called");
    startRoutine(openAppAfter(TimeDelay, LoadAd));
}

engine::Routine AdsManager::openAppAfter(float TimeDelay, bool LoadAd) {
    co_await engine::seconds(TimeDelay);
    if (ShowLoadedAppOpen()) co_return;
    if (!LoadAd) co_return;
    LoadOpenAppAd(false);
    LogEvent("Add_Miss_OpenApp");
}

bool AdsManager::ShowLoadedAppOpen() {
    auto ad = appOpenad.ready();
    if (!ad) return false;
    showingAd = true;
    ad->show();
    return true;
}
