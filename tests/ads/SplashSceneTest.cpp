#include <gtest/gtest.h>

#include <algorithm>

#include "ads/AdsManager.h"
#include "ads/MainThreadHandleWork.h"
#include "engine/Log.h"
#include "frontend/MenuFixture.h"
#include "platform/ads_sdk/AdsSdk.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/Prefs.h"

namespace {

using frontend_test::MenuFixture;

constexpr const char* gate = "Canvas/Consent Popup";
constexpr const char* ageQuestion = "Canvas/Consent Popup/Age Question";
constexpr const char* consentQuestion = "Canvas/Consent Popup/Consent Question";
constexpr const char* ageSlider = "Canvas/Consent Popup/Age Question/Panel/Age Slider";

// The shipped splash scene on a driven SDK, played by taps at a person's pace.
struct SplashScene : ::testing::Test {
    SplashScene() {
        engine::Log::setConsole(false);
        game.installAds({});
    }
    ~SplashScene() override { engine::Log::setConsole(true); }

    int managers() { return static_cast<int>(game.runtime().findObjectsOfType<AdsManager>().size()); }
    long splashEvents() {
        const auto names = game.events();
        return std::count(names.begin(), names.end(), "Splash_Scene");
    }

    MenuFixture game;
};

TEST_F(SplashScene, AFirstRunWaitsAtTheGateAndGoesOnASecondAfterTheAnswer) {
    struct Case {
        float sliderAt;       // where the slider is tapped, as a fraction of its width; < 0 not at all
        bool asked;           // the consent question follows the age
        const char* answer;   // the button tapped then
        int consent;
        const char* ageLabel;
        int age;              // saved
    };
    for (const Case c : {Case{0.1f, false, nullptr, 0, "I am 6 Years Old", 6},
                         Case{0.99f, true, "Yes", 1, "I am 18+ Years Old", 19},
                         Case{0.99f, true, "No", 0, "I am 18+ Years Old", 19},
                         // Confirmed as it comes up: the age it shows is the age kept.
                         Case{-1, true, "No", 0, "I am 16 Years Old", 16}}) {
        MenuFixture run;
        run.installAds({});
        run.start("Splash");
        ASSERT_TRUE(run.shown(ageQuestion));
        run.seconds(10);
        EXPECT_EQ(run.activeSceneName(), "Splash") << "the splash waits for the player";
        for (const auto& load : run.ads()->loads())
            EXPECT_EQ(load.format, engine::ads::AdFormat::AppOpen) << "only the app-open ad before the answer";

        if (c.sliderAt >= 0) run.tap(ageSlider, {c.sliderAt, 0.5f});
        EXPECT_EQ(run.text("Canvas/Consent Popup/Age Question/Panel/Age"), c.ageLabel);
        run.tap("Canvas/Consent Popup/Age Question/Panel/Confirm");
        EXPECT_FALSE(run.shown(ageQuestion));
        EXPECT_EQ(run.shown(gate) && run.shown(consentQuestion), c.asked) << c.sliderAt;
        if (c.answer) run.tap(std::string(consentQuestion) + "/" + c.answer);
        EXPECT_EQ(AdsManager::PlayerAcceptConcent(), c.consent) << c.sliderAt;
        EXPECT_EQ(AdsManager::PlayerAge(), c.age);

        run.seconds(0.6f);
        EXPECT_EQ(run.activeSceneName(), "Main") << "a second after the answer (taps take half a second)";
        EXPECT_FALSE(run.ads()->loads().empty()) << "the SDK started and asked for its first ads";
    }
}

TEST_F(SplashScene, AKnownAnswerSkipsTheGateAndMovesOnAfterThreeSeconds) {
    AdsManager::PlayerAcceptConcent(1);
    game.start("Splash");
    EXPECT_FALSE(game.shown(gate));
    game.seconds(2.8f);
    EXPECT_EQ(game.activeSceneName(), "Splash");
    game.seconds(0.3f);
    EXPECT_EQ(game.activeSceneName(), "Main");
    EXPECT_EQ(splashEvents(), 1);
}

TEST_F(SplashScene, TheSplashManagerIsTheOneManagerOfEveryLaterScene) {
    AdsManager::PlayerAcceptConcent(0);
    game.start("Splash");
    AdsManager* splashManager = AdsManager::Instance(game.runtime());
    ASSERT_NE(splashManager, nullptr);
    game.seconds(3.5f);
    ASSERT_EQ(game.activeSceneName(), "Main");
    EXPECT_EQ(AdsManager::Instance(game.runtime()), splashManager);
    EXPECT_EQ(managers(), 1) << "the menu's own copy stands aside";

    game.runtime().scenes().loadScene("Gameplay");
    game.frames(3);
    ASSERT_EQ(game.activeSceneName(), "Gameplay");
    EXPECT_EQ(AdsManager::Instance(game.runtime()), splashManager);
    EXPECT_EQ(managers(), 1);

    // The splash scene again (a restart of the flow): no second manager and no second start of
    // the SDK, and it still moves on to the menu.
    game.runtime().scenes().loadScene("Splash");
    game.frames(3);
    EXPECT_EQ(managers(), 1);
    game.seconds(3.5f);
    EXPECT_EQ(game.activeSceneName(), "Main");
    EXPECT_EQ(AdsManager::Instance(game.runtime()), splashManager);
    EXPECT_EQ(splashEvents(), 1);

    // The hand-off from the SDK's thread still reaches the game.
    const int cash = engine::Prefs::store().getInt("PlayerTotalCash", 0);
    EXPECT_TRUE(MainThreadHandleWork::GiveReward("cash", 250));
    game.frames(2);
    EXPECT_EQ(engine::Prefs::store().getInt("PlayerTotalCash", 0), cash + 250);
}

}  // namespace
