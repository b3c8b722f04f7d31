#include <gtest/gtest.h>

#include "AdsWorld.h"
#include "ads/DelayAdsDisplayer.h"
#include "engine/GameObject.h"
#include "platform/ui/Text.h"

using ads_test::AdsWorld;
using AdType = DelayAdsDisplayer::AdType;

namespace {

// The countdown popup with its seconds label under it, made in the menu once the ads have settled.
struct Countdown {
    explicit Countdown(AdsWorld::Options options = {}) : w(options) {
        w.settle();
        auto& object = w.runtime.createObject("DelayAds");
        popup = &w.runtime.createObject("Countdown", &object.transform());
        popup->setActive(false);
        counter = &w.runtime.createObject("Seconds", &object.transform()).addComponent<engine::ui::Text>();
        delay = &object.addComponent<DelayAdsDisplayer>();
        delay->popup.reset(popup);
        delay->counterText.reset(counter);
    }
    // What the popup says at each half second, until it hides.
    std::vector<std::string> shownEachSecond(int seconds) {
        std::vector<std::string> out;
        w.play(0.5f);
        for (int i = 0; i < seconds && popup->activeSelf(); ++i) {
            out.push_back(counter->text);
            w.play(1);
        }
        return out;
    }

    AdsWorld w;
    engine::GameObject* popup = nullptr;
    engine::ui::Text* counter = nullptr;
    DelayAdsDisplayer* delay = nullptr;
};

TEST(DelayedAd, TheCountdownShowsEachSecondDownToZeroThenTheAd) {
    struct Case {
        AdType type;
        float delay;
        std::vector<std::string> shown;
    };
    for (const Case& c : {Case{AdType::interstitial, 3, {"3", "2", "1", "0"}}, Case{AdType::openApp, 0, {"0"}},
                          Case{AdType::interstitial, 1.5f, {"1.5", "0.5"}}}) {
        Countdown f;
        f.delay->ShowDelayAd(c.type, c.delay);
        EXPECT_TRUE(f.popup->activeSelf());
        EXPECT_FALSE(f.w.sdk->isShowing());
        EXPECT_EQ(f.shownEachSecond(10), c.shown) << c.delay;
        EXPECT_FALSE(f.popup->activeSelf());
        f.w.frames(1);
        EXPECT_TRUE(f.w.sdk->isShowing()) << c.delay;
        EXPECT_TRUE(f.w.ads->showingAd);
    }
}

TEST(DelayedAd, TheCountdownHoldsWhileTheGameIsPausedAndCarriesOnThroughASceneChange) {
    Countdown f;
    f.delay->ShowDelayAd(AdType::interstitial, 3);
    f.w.play(1.5f);
    EXPECT_EQ(f.counter->text, "2");
    f.w.runtime.setTimeScale(0);
    f.w.play(10);
    EXPECT_EQ(f.counter->text, "2");
    EXPECT_FALSE(f.w.sdk->isShowing());
    f.w.loadScene("Gameplay");  // sets the time scale back to 1
    f.w.play(3);
    EXPECT_FALSE(f.popup->activeSelf());
    EXPECT_TRUE(f.w.sdk->isShowing());
}

TEST(DelayedAd, WithNoAdLoadedNothingIsShownAfterTheCountdown) {
    AdsWorld::Options o;
    o.sdk.loadError = 3;
    Countdown f(o);
    f.delay->ShowDelayAd(AdType::openApp, 1);
    f.w.play(3);
    EXPECT_FALSE(f.popup->activeSelf());
    EXPECT_FALSE(f.w.sdk->isShowing());
    EXPECT_EQ(f.w.eventCount("Add_Miss_OpenApp"), 0) << "a delayed ad records no miss";
}

}  // namespace
