#include <gtest/gtest.h>

#include <optional>

#include "AdsWorld.h"
#include "core/PrefsManager.h"
#include "platform/ads_sdk/FullScreenAd.h"

using namespace engine::ads;
using ads_test::AdsWorld;
using Shown = ads_test::PopupProbe::Shown;

namespace {

AdsWorld::Options failingLoads() {
    AdsWorld::Options o;
    o.sdk.loadError = 3;
    return o;
}

AdsWorld::Options failingToOpen() {
    AdsWorld::Options o;
    o.sdk.failToOpen = true;
    return o;
}

// Plays on until the full-screen ad on screen has closed and its hand-offs have run.
void untilClosed(AdsWorld& w) {
    for (int i = 0; i < 60 * 20 && w.sdk->isShowing(); ++i) w.frames(1);
    w.frames(2);
}

TEST(Interstitial, ShownWhenLoadedElseAMissAndALoadForNextTimeAndEachCloseLoadsTheNext) {
    AdsWorld w;
    w.settle();
    ASSERT_EQ(w.loadsOf(AdFormat::Interstitial).size(), 1u);
    EXPECT_EQ(w.loadsOf(AdFormat::Interstitial)[0].unit, TestUnits::interstitial);
    EXPECT_TRUE(w.loadsOf(AdFormat::Interstitial)[0].request.extras.empty()) << "a plain request";

    w.ads->ShowAds(false);
    EXPECT_TRUE(w.sdk->isShowing());
    EXPECT_TRUE(w.ads->showingAd);
    EXPECT_EQ(w.eventCount("Add_Miss_Interstitial"), 0);
    // Straight after, the shown one cannot show again and its replacement has not loaded.
    w.ads->ShowAds(false);
    EXPECT_EQ(w.eventCount("Add_Miss_Interstitial"), 1);
    EXPECT_EQ(w.loadsOf(AdFormat::Interstitial).size(), 2u);

    untilClosed(w);
    EXPECT_TRUE(w.log.contains("Interstitial ad paid 1500 USD."));
    EXPECT_TRUE(w.log.contains("Interstitial ad full screen content closed."));
    EXPECT_EQ(w.loadsOf(AdFormat::Interstitial).size(), 3u) << "the close asks for the next one";
    EXPECT_EQ(w.ads->adcounter, 0) << "the ad's own pause and resume is not a return of the player";
    w.play(1);
    w.ads->ShowAds(false);
    EXPECT_TRUE(w.sdk->isShowing());
    EXPECT_EQ(w.eventCount("Add_Miss_Interstitial"), 1);
}

TEST(Interstitial, ALoadFailureIsOnlyLoggedAndNotRetriedUntilTheGameAsksAgain) {
    AdsWorld w(failingLoads());
    w.settle();
    EXPECT_TRUE(w.log.contains("Interstitial ad failed to load an ad with error : Request failed with error 3."));
    w.play(30);
    EXPECT_EQ(w.loadsOf(AdFormat::Interstitial).size(), 1u) << "no retry by itself";
    w.ads->ShowAds(false);
    w.ads->ShowAds(true);
    EXPECT_EQ(w.eventCount("Add_Miss_Interstitial"), 2);
    EXPECT_EQ(w.loadsOf(AdFormat::Interstitial).size(), 3u);
    EXPECT_TRUE(w.popups->shown.empty()) << "load errors never reach the player";
}

TEST(RewardedFormats, WithOnlyARewardedInterstitialReadyItIsShownAndARewardedAdIsAskedForAtOnce) {
    AdsWorld w;
    w.settle();
    w.ads->RequestAndLoadRewardedAd();  // the rewarded ad is being replaced: not ready
    const size_t rewardedLoads = w.loadsOf(AdFormat::Rewarded).size();
    const int cash = PrefsManager::getTotalCash();
    ASSERT_TRUE(w.ads->ShowRewardedAd("cash", 250));
    EXPECT_TRUE(w.sdk->isShowing());
    EXPECT_EQ(w.loadsOf(AdFormat::Rewarded).size(), rewardedLoads + 1);
    untilClosed(w);
    EXPECT_EQ(PrefsManager::getTotalCash(), cash + 250);
    EXPECT_TRUE(w.log.contains("Rewarded interstitial ad granted a reward"));
    EXPECT_TRUE(w.log.contains("Rewarded interstitial ad full screen content closed."));
    EXPECT_EQ(w.loadsOf(AdFormat::RewardedInterstitial).size(), 2u) << "its close asks for the next";
    w.play(3);
    EXPECT_EQ(PrefsManager::getTotalCash(), cash + 250);
}

TEST(RewardedFormats, WithNeitherReadyThePlayerSeesNetworkErrorAndBothAreAskedFor) {
    AdsWorld w(failingLoads());
    w.settle();
    const size_t rewarded = w.loadsOf(AdFormat::Rewarded).size();
    const size_t inter = w.loadsOf(AdFormat::RewardedInterstitial).size();
    EXPECT_FALSE(w.ads->ShowRewardedAd("cash", 250));
    EXPECT_EQ(w.popups->shown, (std::vector<Shown>{{"popup", "NETWORK ERROR", "Ad not avaible, try again later."}}));
    EXPECT_EQ(w.eventCount("Add_Miss_Rewarded"), 1);
    EXPECT_EQ(w.loadsOf(AdFormat::Rewarded).size(), rewarded + 1);
    EXPECT_EQ(w.loadsOf(AdFormat::RewardedInterstitial).size(), inter + 1);
    EXPECT_FALSE(w.ads->showingAd);
    EXPECT_EQ(AdsManager::rewardAmount, 250) << "the promise is stored all the same";
}

// Either rewarded format failing to open: "Oops", time running again, a new load, no cash.
TEST(RewardedFormats, AFormatThatFailsToOpenSaysOopsResumesTimeAndLoadsAgain) {
    for (bool interstitialOnly : {false, true}) {
        AdsWorld w(failingToOpen());
        w.settle();
        if (interstitialOnly) w.ads->RequestAndLoadRewardedAd();
        const AdFormat format = interstitialOnly ? AdFormat::RewardedInterstitial : AdFormat::Rewarded;
        const size_t loads = w.loadsOf(format).size();
        const int cash = PrefsManager::getTotalCash();
        w.runtime.setTimeScale(0);
        ASSERT_TRUE(w.ads->ShowRewardedAd("cash", 250)) << interstitialOnly;
        w.play(1.5f);
        EXPECT_EQ(w.popups->shown, (std::vector<Shown>{{"popup", "Oops", "Ads Not Avaiable Try Agiain Later"}}))
            << interstitialOnly;
        EXPECT_EQ(w.runtime.time().timeScale(), 1.0f) << interstitialOnly;
        EXPECT_GT(w.loadsOf(format).size(), loads) << interstitialOnly;
        EXPECT_EQ(PrefsManager::getTotalCash(), cash) << interstitialOnly;
    }
}

TEST(RewardedFormats, TheAvailabilityQueryAsksForWhatIsMissingOnlyWhenTold) {
    struct Case {
        const char* state;
        bool requestAd;
        bool ready;
        int newRewarded, newInter, misses;
    };
    const Case cases[] = {
        {"both", true, true, 0, 0, 0},     {"both", false, true, 0, 0, 0},
        {"inter", true, true, 1, 0, 0},    {"inter", false, true, 0, 0, 0},
        {"none", true, false, 1, 1, 1},    {"none", false, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        AdsWorld w(std::string(c.state) == "none" ? failingLoads() : AdsWorld::Options{});
        w.settle();
        // "inter": the rewarded ad is being replaced, so only the rewarded interstitial is ready.
        if (std::string(c.state) == "inter") w.ads->RequestAndLoadRewardedAd();
        const size_t rewarded = w.loadsOf(AdFormat::Rewarded).size();
        const size_t inter = w.loadsOf(AdFormat::RewardedInterstitial).size();
        EXPECT_EQ(w.ads->IsRewardedAd(c.requestAd), c.ready) << c.state << c.requestAd;
        EXPECT_EQ(w.loadsOf(AdFormat::Rewarded).size() - rewarded, size_t(c.newRewarded))
            << c.state << c.requestAd;
        EXPECT_EQ(w.loadsOf(AdFormat::RewardedInterstitial).size() - inter, size_t(c.newInter)) << c.state << c.requestAd;
        EXPECT_EQ(w.eventCount("Add_Miss_IsRewarded_Method"), c.misses) << c.state << c.requestAd;
    }
}

// The two formats that also need their enable flag choose their unit alike.
TEST(EnabledFormats, AnEmptyOrBlankIdentifierTakesTheTestUnitOnlyWhenEnabled) {
    struct Case {
        std::string id;
        bool enabled;
        std::optional<std::string> appOpenUnit, interUnit;
    };
    const Case cases[] = {
        {"", true, TestUnits::appOpen, TestUnits::rewardedInterstitial},
        {"  ", true, TestUnits::appOpen, TestUnits::rewardedInterstitial},
        {"", false, std::nullopt, std::nullopt},
        {"ca-unit/7", false, std::nullopt, std::nullopt},
        {"ca-unit/7", true, "ca-unit/7", "ca-unit/7"},
    };
    const std::string appOpenOff = "Open App Ad are disabled, ask from lead if need to enable them or not";
    const std::string interOff = "Rewarded Interstitials are disabled, ask from lead if need to enable them or not";
    for (const Case& c : cases) {
        AdsWorld w(failingLoads());  // nothing stays loaded, so every call loads
        w.settle();
        w.log.clear();
        const size_t appOpen = w.loadsOf(AdFormat::AppOpen).size();
        const size_t inter = w.loadsOf(AdFormat::RewardedInterstitial).size();
        w.ads->AppOpenAdID = c.id;
        w.ads->UseAppOpenAd = c.enabled;
        w.ads->RewardedInterID = c.id;
        w.ads->useRewardedInter = c.enabled;
        w.ads->LoadOpenAppAd(false);
        w.ads->RequestAndLoadRewardedInterstitialAd();
        const auto appOpens = w.loadsOf(AdFormat::AppOpen);
        const auto inters = w.loadsOf(AdFormat::RewardedInterstitial);
        if (c.appOpenUnit) {
            ASSERT_EQ(appOpens.size(), appOpen + 1) << "'" << c.id << "'";
            EXPECT_EQ(appOpens.back().unit, *c.appOpenUnit);
            EXPECT_TRUE(appOpens.back().request.extras.empty()) << "a plain request";
            ASSERT_EQ(inters.size(), inter + 1);
            EXPECT_EQ(inters.back().unit, *c.interUnit);
            EXPECT_EQ(inters.back().request.extras.at("rdp"), "1") << "built by CreateAdRequest";
        } else {
            EXPECT_EQ(appOpens.size(), appOpen) << "'" << c.id << "'";
            EXPECT_EQ(inters.size(), inter);
            EXPECT_TRUE(w.log.contains(appOpenOff));
            EXPECT_TRUE(w.log.contains(interOff));
        }
    }
}

TEST(EnabledFormats, AUsableRewardedInterstitialIsKept) {
    AdsWorld w;
    w.settle();
    ASSERT_EQ(w.loadsOf(AdFormat::RewardedInterstitial).size(), 1u);
    w.ads->RequestAndLoadRewardedInterstitialAd();
    EXPECT_TRUE(w.log.contains("Already have ad returning"));
    EXPECT_EQ(w.loadsOf(AdFormat::RewardedInterstitial).size(), 1u);
}

TEST(AppOpen, TheStartUpAdIsShownWhenLoadedAndItsCloseLoadsOneThatWaits) {
    AdsWorld w;
    w.settle();
    const auto loads = w.sdk->loads();
    ASSERT_FALSE(loads.empty());
    EXPECT_EQ(loads.front().format, AdFormat::AppOpen) << "the first request of all";
    EXPECT_EQ(w.log.count("App open ad full screen content opened."), 1);
    EXPECT_EQ(w.loadsOf(AdFormat::AppOpen).size(), 2u) << "the close loaded the next";
    w.play(10);
    EXPECT_EQ(w.log.count("App open ad full screen content opened."), 1) << "the next one waits to be due";
    EXPECT_FALSE(w.sdk->isShowing());
}

TEST(AppOpen, SwitchedOffNoneIsEverLoadedAndEachAttemptSaysSo) {
    AdsWorld::Options o;
    o.useAppOpenAd = false;
    AdsWorld w(o);
    w.settle();
    const std::string off = "Open App Ad are disabled, ask from lead if need to enable them or not";
    EXPECT_EQ(w.log.count(off), 1);
    for (int i = 0; i < 3; ++i) w.backgroundAndBack();
    w.frames(2);
    EXPECT_EQ(w.log.count(off), 2);
    EXPECT_EQ(w.eventCount("Add_Miss_OpenApp"), 1);
    EXPECT_TRUE(w.loadsOf(AdFormat::AppOpen).empty());
}

}  // namespace
