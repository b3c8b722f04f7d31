#include <gtest/gtest.h>

#include <algorithm>

#include "ads/AdsManager.h"
#include "engine/Log.h"
#include "frontend/MenuFixture.h"
#include "platform/ads_sdk/AdsSdk.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/Prefs.h"

namespace {

using frontend_test::MenuFixture;

constexpr const char* buttons = "Canvas/Buttons/";

// The ad test scene reached as a player reaches it: through the splash (consent answered before)
// and the menu, with the splash's manager and a driven SDK whose first ads have loaded.
struct AdTestScene : ::testing::Test {
    AdTestScene() {
        engine::Log::setConsole(false);
        game.installAds({});
        AdsManager::PlayerAcceptConcent(1);
        game.start("Splash");
        game.seconds(7);  // past the splash and the app-open ad it shows when that has loaded
        game.runtime().scenes().loadScene("AdTest");
        game.frames(3);
    }
    ~AdTestScene() override { engine::Log::setConsole(true); }

    long count(const char* event) {
        const auto names = game.events();
        return std::count(names.begin(), names.end(), event);
    }
    // An interstitial was asked for: one is on screen, or the miss was recorded.
    bool interstitialAsked(long missesBefore) {
        return game.ads()->isShowing() || count("Add_Miss_Interstitial") > missesBefore;
    }
    int cash() { return engine::Prefs::store().getInt("PlayerTotalCash", 0); }

    engine::LogCapture log;
    MenuFixture game;
};

TEST_F(AdTestScene, EveryButtonAsksTheAdManagerForItsOneThing) {
    ASSERT_EQ(game.activeSceneName(), "AdTest");
    EXPECT_TRUE(log.contains("Next Scene Awake : "));

    // A rewarded ad promising nothing: watched to its end, it credits nothing.
    const int before = cash();
    game.tap(std::string(buttons) + "Rewarded");
    EXPECT_TRUE(game.ads()->isShowing());
    game.seconds(6);
    EXPECT_FALSE(game.ads()->isShowing());
    EXPECT_TRUE(log.contains("Rewarded ad full screen content closed."));
    EXPECT_EQ(cash(), before);
    EXPECT_EQ(game.runtime().time().timeScale(), 1);

    long misses = count("Add_Miss_Interstitial");
    game.tap(std::string(buttons) + "Interstitial");
    EXPECT_TRUE(interstitialAsked(misses));
    game.seconds(6);

    // The rate-us prompt comes up on the fourth check.
    for (int tap = 1; tap <= 3; ++tap) {
        game.tap(std::string(buttons) + "Rate Us");
        EXPECT_FALSE(game.shown("Rate Us Prompt/Prompt")) << tap;
    }
    game.tap(std::string(buttons) + "Rate Us");
    EXPECT_TRUE(game.shown("Rate Us Prompt/Prompt"));
    game.object("Rate Us Prompt/Prompt")->setActive(false);

    // The scene switches: the test scene again, then the menu, each after asking for an interstitial.
    log.clear();
    misses = count("Add_Miss_Interstitial");
    game.tap(std::string(buttons) + "Again");
    EXPECT_TRUE(log.contains("Time switching Scene : "));
    EXPECT_TRUE(interstitialAsked(misses));
    EXPECT_EQ(game.activeSceneName(), "AdTest");
    EXPECT_TRUE(log.contains("Next Scene Awake : ")) << "the scene started afresh";
    game.seconds(6);

    misses = count("Add_Miss_Interstitial");
    game.tap(std::string(buttons) + "To Main Menu");
    EXPECT_TRUE(interstitialAsked(misses));
    EXPECT_EQ(game.activeSceneName(), "Main");
}

}  // namespace
