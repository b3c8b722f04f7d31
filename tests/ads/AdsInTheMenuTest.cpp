#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "ads/AdsManager.h"
#include "ads/MainThreadHandleWork.h"
#include "core/PrefsManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "frontend/MenuFixture.h"
#include "level/UIController.h"
#include "platform/ads_sdk/AdsSdk.h"
#include "platform/ads_sdk/BannerView.h"

using namespace engine::ads;
using frontend_test::MenuFixture;

// The shipped menu and gameplay scenes with the ad manager started in the splash scene, as the
// game runs, on a driven SDK whose clock moves with the frames. Played at a person's pace.
namespace {

const std::string menu = "Canvas/Body/Main Menu/";
const std::string freeCashDialog = "Canvas/Free Cash Dialog";

SdkSettings quickAds(double fillRate = 1) {
    SdkSettings settings;
    settings.latencySeconds = 0.5;
    settings.adSeconds = 5;
    settings.fillRate = fillRate;
    return settings;
}

struct AdsInTheMenu : ::testing::Test {
    explicit AdsInTheMenu(SdkSettings settings = quickAds()) {
        engine::Log::setConsole(false);
        sdk = &AdsSdk::install(f.runtime(), {SdkThread::Mode::Driven, settings, {}});
        f.runtime().addHook(engine::FramePhase::Input, [this] { sdk->thread().advance(MenuFixture::kStep); });
        AdsManager::PlayerAcceptConcent(1);
        AdsManager::PlayerAge(30);
        // The splash scene's manager; made here when the splash scene carries none of its own.
        engine::SceneManager& scenes = f.runtime().scenes();
        if (!scenes.loadSceneNow("Splash")) throw std::runtime_error("no splash scene");
        if (!f.runtime().findObjectOfType<AdsManager>()) {
            auto& object = f.runtime().createObject("AdsManager");
            object.setActive(false);
            object.addComponent<MainThreadHandleWork>();
            object.addComponent<AdsManager>().nextSceneName = "Main";
            object.setActive(true);
        }
        ads = AdsManager::Instance(f.runtime());
        f.seconds(9);  // past the splash scene and its app-open ad
    }
    ~AdsInTheMenu() override { engine::Log::setConsole(true); }

    void backgroundAndBack() {
        f.runtime().notifyApplicationPause(true);
        f.seconds(1);
        f.runtime().notifyApplicationPause(false);
        f.frames(2);
    }

    MenuFixture f;
    AdsSdk* sdk = nullptr;
    AdsManager* ads = nullptr;
};

TEST_F(AdsInTheMenu, TheFreeCashOfferPlaysARewardedAdAndCredits250OnceClosingItsDialog) {
    ASSERT_EQ(f.activeSceneName(), "Main");
    ASSERT_EQ(AdsManager::Instance(f.runtime()), ads) << "the menu's own manager gave way";
    ASSERT_FALSE(sdk->isShowing());
    const int cash = PrefsManager::getTotalCash();
    f.tap("Canvas/Body/Top Bar/Cash/Free Cash");
    f.tap(freeCashDialog + "/Panel/Yes");
    EXPECT_TRUE(sdk->isShowing());
    EXPECT_TRUE(f.shown(freeCashDialog)) << "open while the ad plays";
    f.seconds(6);
    EXPECT_FALSE(sdk->isShowing());
    EXPECT_EQ(PrefsManager::getTotalCash(), cash + 250);
    EXPECT_FALSE(f.shown(freeCashDialog));
    EXPECT_EQ(f.text("Canvas/Body/Top Bar/Cash/Amount"), std::to_string(cash + 250));
    f.seconds(5);
    EXPECT_EQ(PrefsManager::getTotalCash(), cash + 250) << "once";
    EXPECT_EQ(ads->adcounter, 0) << "the ad's own pause is not a return";

    // Again, but the player closes the ad before its end: nothing, and the offer stays.
    f.tap("Canvas/Body/Top Bar/Cash/Free Cash");
    f.tap(freeCashDialog + "/Panel/Yes");
    ASSERT_TRUE(sdk->isShowing());
    f.seconds(2);
    ASSERT_TRUE(sdk->closeShowingAd());
    f.seconds(6);
    EXPECT_EQ(PrefsManager::getTotalCash(), cash + 250);
    EXPECT_TRUE(f.shown(freeCashDialog));
    EXPECT_FALSE(f.shown("Popups/Popup")) << "an early close shows nothing";
}

struct NoFillInTheMenu : AdsInTheMenu {
    NoFillInTheMenu() : AdsInTheMenu(quickAds(0)) {}
};

TEST_F(NoFillInTheMenu, WithNoRewardedAdReadyThePlayerReadsNetworkErrorAndKeepsTheOffer) {
    const int cash = PrefsManager::getTotalCash();
    f.tap("Canvas/Body/Top Bar/Cash/Free Cash");
    f.tap(freeCashDialog + "/Panel/Yes");
    EXPECT_FALSE(sdk->isShowing());
    ASSERT_TRUE(f.shown("Popups/Popup"));
    EXPECT_EQ(f.text("Popups/Popup/Panel/Title"), "NETWORK ERROR");
    EXPECT_EQ(f.text("Popups/Popup/Panel/Message"), "Ad not avaible, try again later.");
    EXPECT_TRUE(f.shown(freeCashDialog));
    EXPECT_EQ(PrefsManager::getTotalCash(), cash);
    const auto events = f.events();
    EXPECT_NE(std::find(events.begin(), events.end(), "Add_Miss_Rewarded"), events.end());
    EXPECT_FALSE(ads->IsBannerAdShowing());
}

TEST_F(AdsInTheMenu, AReturnFromTheStorePageIsNotCountedTheThirdOrdinaryOneBringsTheAppOpenAd) {
    f.tap(menu + "Rate Us");
    f.tap("Canvas/Rate Us Dialog/Panel/Yes");
    backgroundAndBack();
    EXPECT_EQ(ads->adcounter, 0);
    f.tap("Canvas/Rate Us Dialog/Panel/No");
    EXPECT_TRUE(sdk->isShowing()) << "closing a menu dialog brings the interstitial";
    f.seconds(7);
    EXPECT_EQ(ads->adcounter, 0);
    backgroundAndBack();
    backgroundAndBack();
    EXPECT_FALSE(sdk->isShowing());
    backgroundAndBack();
    EXPECT_TRUE(sdk->isShowing()) << "the third counted return";
}

TEST_F(AdsInTheMenu, LeftAloneTheMenuShowsItsBannerAndNothingElseHappens) {
    f.seconds(60);
    EXPECT_TRUE(ads->IsBannerAdShowing());
    ASSERT_NE(ads->bannerView(), nullptr);
    EXPECT_EQ(ads->bannerView()->position(), AdPosition::Bottom);
    EXPECT_FALSE(sdk->isShowing());
    EXPECT_EQ(PrefsManager::getTotalCash(), 5000);
    EXPECT_EQ(ads->adcounter, 0);
}

TEST_F(AdsInTheMenu, ALevelsNextButtonShowsTheLoadedInterstitialOnTheWayToTheMenu) {
    f.tap(menu + "Play");
    f.tap("Canvas/Body/Armoury/Body/Primary/Entry 1/Next");
    f.tap("Canvas/Body/Level Selection/Level 1");
    EXPECT_TRUE(sdk->isShowing()) << "the level button's interstitial";
    f.seconds(7);
    ASSERT_EQ(f.activeSceneName(), "Gameplay");
    ASSERT_FALSE(sdk->isShowing());
    UIController::instence->LevelComplete();
    f.seconds(3);
    ASSERT_TRUE(f.shown("HUD/CompleteDialog"));
    f.tap("HUD/CompleteDialog/Panel/Next");
    EXPECT_TRUE(sdk->isShowing()) << "the replacement loaded while the level ran";
    f.seconds(7);
    EXPECT_EQ(f.activeSceneName(), "Main");
    EXPECT_TRUE(ads->IsBannerAdShowing());
}

}  // namespace
