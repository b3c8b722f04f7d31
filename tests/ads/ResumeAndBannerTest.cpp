#include <gtest/gtest.h>

#include "AdsWorld.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "platform/ads_sdk/BannerView.h"

using namespace engine::ads;
using ads_test::AdsWorld;

namespace {

AdsWorld::Options failingLoads() {
    AdsWorld::Options o;
    o.sdk.loadError = 3;
    return o;
}

// Every third return that the game did not cause itself: the app-open ad if one is loaded,
// otherwise the miss and a load for next time.
TEST(Resume, TheThirdCountedReturnShowsTheAppOpenAdOrRecordsItsMiss) {
    for (bool loaded : {true, false}) {
        AdsWorld w(loaded ? AdsWorld::Options{} : failingLoads());
        w.settle();
        const size_t appOpenLoads = w.loadsOf(AdFormat::AppOpen).size();
        w.backgroundAndBack();
        w.backgroundAndBack();
        EXPECT_EQ(w.ads->adcounter, 2) << loaded;
        EXPECT_FALSE(w.sdk->isShowing()) << "the first two change nothing";
        w.backgroundAndBack();
        w.frames(2);
        EXPECT_EQ(w.ads->adcounter, 0) << loaded;
        EXPECT_EQ(w.sdk->isShowing(), loaded);
        EXPECT_EQ(w.eventCount("Add_Miss_OpenApp"), loaded ? 0 : 1);
        EXPECT_EQ(w.loadsOf(AdFormat::AppOpen).size(), appOpenLoads + (loaded ? 0 : 1)) << loaded;
        // The shown ad's own pause and resume is not a return of the player's.
        w.play(7);
        EXPECT_EQ(w.ads->adcounter, 0) << loaded;
        EXPECT_FALSE(w.ads->showingAd);
    }
}

TEST(Resume, AReturnFromTheGamesOwnPageIsNotCountedAndClearsTheFlag) {
    AdsWorld w;
    w.settle();
    w.backgroundAndBack();
    w.ads->showingAd = true;  // as the menu raises it before opening the store page
    w.backgroundAndBack();
    EXPECT_EQ(w.ads->adcounter, 1);
    EXPECT_FALSE(w.ads->showingAd);
    w.backgroundAndBack();
    EXPECT_EQ(w.ads->adcounter, 2);
    EXPECT_FALSE(w.sdk->isShowing());
}

TEST(Resume, NothingIsCountedInTheSplashSceneNorOnThePause) {
    AdsWorld::Options o;
    o.consent = -1;  // the splash scene waits at the gate
    o.useAppOpenAd = false;
    AdsWorld w(o);
    w.start();
    for (int i = 0; i < 4; ++i) w.backgroundAndBack();
    EXPECT_EQ(w.ads->adcounter, 0);
    EXPECT_EQ(w.eventCount("Add_Miss_OpenApp"), 0);
    w.runtime.notifyApplicationPause(true);
    EXPECT_EQ(w.ads->adcounter, 0);
}

TEST(Banner, ItSitsAtItsPositionAsWideAsTheScreenAndStaysThroughSceneChanges) {
    AdsWorld w;
    w.start();
    w.ads->bannerPosition = AdPosition::Top;
    w.play(8);
    ASSERT_EQ(w.loadsOf(AdFormat::Banner).size(), 1u);
    const auto banner = w.loadsOf(AdFormat::Banner)[0];
    EXPECT_EQ(banner.unit, TestUnits::banner);
    EXPECT_EQ(banner.request.extras.at("rdp"), "1");
    ASSERT_NE(w.ads->bannerView(), nullptr);
    EXPECT_EQ(w.ads->bannerView()->position(), AdPosition::Top);
    // Headless, the default window's shape as a landscape phone 360 pixels high.
    EXPECT_EQ(w.ads->bannerView()->size().width, 640);
    EXPECT_EQ(w.ads->bannerView()->size().height, 54) << "a banner, not a quarter of the screen";
    EXPECT_TRUE(w.ads->bannerView()->size().adaptive);
    EXPECT_TRUE(w.ads->IsBannerAdShowing());
    EXPECT_TRUE(w.ads->bannerView()->isLoaded());
    w.loadScene("Gameplay");
    w.loadScene("Main");
    EXPECT_EQ(w.loadsOf(AdFormat::Banner).size(), 1u) << "a loaded banner is not asked for again";
    EXPECT_TRUE(w.ads->bannerView()->isLoaded());
}

TEST(Banner, AFailedBannerIsAskedForAgainAtTheNextSceneChangeAndOnlyThen) {
    AdsWorld::Options o;
    o.sdk.fillRate = 0;  // no fill for anyone
    AdsWorld w(o);
    w.settle();
    EXPECT_FALSE(w.ads->IsBannerAdShowing());
    EXPECT_TRUE(w.log.contains("Banner view failed to load an ad with error : No fill."));
    // The load at start-up, and the splash scene's end (a change to the menu) asked once more.
    const size_t afterStart = w.loadsOf(AdFormat::Banner).size();
    EXPECT_EQ(afterStart, 2u);
    w.play(20);
    EXPECT_EQ(w.loadsOf(AdFormat::Banner).size(), afterStart) << "never in between";
    w.loadScene("Gameplay");
    EXPECT_TRUE(w.log.contains("Loading_Banner_On_Scene_Load"));
    EXPECT_EQ(w.loadsOf(AdFormat::Banner).size(), afterStart + 1);
    w.loadScene("Splash");
    EXPECT_EQ(w.loadsOf(AdFormat::Banner).size(), afterStart + 1) << "not into the splash scene";
}

TEST(Banner, OneStillLoadingAtASceneChangeIsReplacedAndAHiddenOneIsNotAskedForAgain) {
    AdsWorld w;
    w.settle();
    w.ads->HideBanner();
    EXPECT_EQ(w.ads->bannerView(), nullptr);
    w.loadScene("Gameplay");
    EXPECT_EQ(w.loadsOf(AdFormat::Banner).size(), 1u) << "hiding leaves the flag set";

    AdsWorld::Options o;
    o.sdk.latencySeconds = 2;
    AdsWorld slow(o);
    slow.start();
    slow.play(2.5f);
    ASSERT_EQ(slow.runtime.scenes().activeScene().name(), "Splash");
    ASSERT_EQ(slow.loadsOf(AdFormat::Banner).size(), 1u) << "the SDK has started; its banner is on the way";
    slow.play(1);
    ASSERT_EQ(slow.runtime.scenes().activeScene().name(), "Main");
    EXPECT_EQ(slow.loadsOf(AdFormat::Banner).size(), 2u) << "the loading one counts as not loaded";
    slow.play(3);
    EXPECT_TRUE(slow.ads->IsBannerAdShowing());
    ASSERT_NE(slow.ads->bannerView(), nullptr);
    EXPECT_TRUE(slow.ads->bannerView()->isLoaded());
    slow.loadScene("Gameplay");
    EXPECT_EQ(slow.loadsOf(AdFormat::Banner).size(), 2u);
}

TEST(Managers, ALaterScenesManagerGivesWayToTheSplashScenesOne) {
    AdsWorld w;
    w.settle();
    auto& face = w.runtime.scenes().activeScene().createObject("AdsManager");
    face.addComponent<AdsManager>();
    w.frames(2);
    EXPECT_EQ(w.runtime.findObjectsOfType<AdsManager>().size(), 1u);
    EXPECT_EQ(AdsManager::Instance(w.runtime), w.ads);
}

}  // namespace
