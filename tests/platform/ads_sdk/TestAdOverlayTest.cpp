#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "platform/ads_sdk/AdsSdk.h"
#include "platform/ads_sdk/BannerView.h"
#include "platform/ads_sdk/FullScreenAd.h"
#include "platform/ads_sdk/TestAdOverlay.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ElementGeometry.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace engine::ads;

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A window's SDK (the player closes its ads) drawn over a game whose whole screen is one button,
// so any touch that leaks through the ad shows up as a game click.
struct Window {
    Window() {
        events.setScreenSize(kWidth, kHeight);
        SdkSettings settings;
        settings.latencySeconds = 0.5;
        settings.adSeconds = 5;
        sdk = &AdsSdk::install(runtime, {SdkThread::Mode::Driven, settings, [this](bool p) { pauses.push_back(p); }, true});
        overlay = &TestAdOverlay::install(runtime, *sdk);
        engine::GameObject& game = runtime.createObject("Game");
        game.addComponent<engine::ui::Canvas>();
        engine::GameObject& button = runtime.createObject("Fire", &game.transform());
        auto& layout = button.addComponent<engine::ui::RectTransform>();
        layout.anchorMin = {0, 0};
        layout.anchorMax = {1, 1};
        layout.sizeDelta = {0, 0};
        button.addComponent<engine::ui::Image>();
        button.addComponent<engine::ui::Button>().onClick.addListener([this](const engine::Arg&) { ++gameClicks; });
        frame();
    }

    template <class Ad>
    std::shared_ptr<Ad> load() {
        std::shared_ptr<Ad> ad;
        Ad::load(*sdk, TestUnits::of(formatOf<Ad>()), {}, [&](std::shared_ptr<Ad> loaded, const AdError*) { ad = loaded; });
        sdk->thread().advance(0.5);
        ad->setEvents({{}, {}, [this] { seen.push_back("clicked"); }, {}, [this] { seen.push_back("closed"); }, {}});
        return ad;
    }
    template <class Ad>
    static AdFormat formatOf() {
        if constexpr (std::is_same_v<Ad, InterstitialAd>) return AdFormat::Interstitial;
        else if constexpr (std::is_same_v<Ad, RewardedAd>) return AdFormat::Rewarded;
        else if constexpr (std::is_same_v<Ad, RewardedInterstitialAd>) return AdFormat::RewardedInterstitial;
        else return AdFormat::AppOpen;
    }
    template <class Ad>
    void show(Ad& ad) {
        if constexpr (std::is_same_v<Ad, RewardedAd> || std::is_same_v<Ad, RewardedInterstitialAd>)
            ad.show([this](const Reward&) { ++rewards; });
        else
            ad.show();
    }

    // One frame of the game, with the SDK's clock moving alongside.
    void frame(double seconds = 1.0 / 60) {
        sdk->thread().advance(seconds);
        runtime.frame(static_cast<float>(seconds));
    }
    void wait(double seconds) {
        for (double t = 0; t < seconds; t += 0.1) frame(0.1);
    }
    engine::GameObject* part(const std::string& path) const {
        engine::GameObject* root = overlay->adRoot();
        if (!root) return nullptr;
        engine::Transform* t = root->transform().find(path);
        return t ? &t->gameObject() : nullptr;
    }
    bool adShown() const { return overlay->adRoot() && overlay->adRoot()->activeInHierarchy(); }
    std::string countdown() const { return part("Countdown")->getComponent<engine::ui::Text>()->text; }
    bool closable() const { return part("Close")->activeInHierarchy(); }
    engine::ui::Rect windowRect(const engine::GameObject& object) const {
        const auto f = engine::ui::elementFrame(object, kWidth, kHeight);
        const engine::ui::Rect& r = f->rect;
        const engine::Vec2 a = f->toCanvas.apply(r.min()), b = f->toCanvas.apply(r.max());
        const float s = f->canvas->scaleFactor(kWidth, kHeight);
        return {a.x * s, kHeight - b.y * s, (b.x - a.x) * s, (b.y - a.y) * s};
    }
    // A finger on a window point, lifted a few frames later.
    void tap(engine::Vec2 at) {
        events.push(engine::ui::PointerInput::touchDown(0, at));
        for (int i = 0; i < 4; ++i) frame();
        events.push(engine::ui::PointerInput::touchUp(0, at));
        frame();
        frame();
    }

    engine::Runtime runtime;
    engine::ui::EventSystem& events = engine::ui::EventSystem::install(runtime);
    AdsSdk* sdk = nullptr;
    TestAdOverlay* overlay = nullptr;
    std::vector<bool> pauses;
    std::vector<std::string> seen;
    int rewards = 0;
    int gameClicks = 0;
};

// Where the close button stands (top right), whether it is drawn or not.
const engine::Vec2 closeSpot{kWidth - 36 - 115, 36 + 40};
const engine::Vec2 middle{kWidth / 2.0f, kHeight / 2.0f};

int shownBanners(const Window& w) {
    int shown = 0;
    if (engine::GameObject* root = w.overlay->bannerRoot())
        for (engine::Transform* slot : root->transform().children()) shown += slot->gameObject().activeSelf() ? 1 : 0;
    return shown;
}

template <class Ad>
void closeEarly(bool closableAtOnce, const char* title) {
    Window w;
    auto ad = w.load<Ad>();
    w.show(*ad);
    w.frame();
    ASSERT_TRUE(w.adShown()) << title;
    EXPECT_EQ(w.part("Card/Format")->getComponent<engine::ui::Text>()->text, title);
    EXPECT_EQ(w.closable(), closableAtOnce) << title;
    EXPECT_EQ(w.countdown(), std::string(closableAtOnce ? "Ad ends in " : "Reward in ") + "5 s") << title;

    w.tap(middle);  // the ad takes it, as its own click
    w.tap(closeSpot);
    if (!closableAtOnce) {
        EXPECT_TRUE(w.adShown()) << title << ": no close before the end";
        w.sdk->closeShowingAd();  // the phone's Back key, say
    }
    w.frame();
    w.frame();
    EXPECT_FALSE(w.adShown()) << title;
    EXPECT_FALSE(w.sdk->isShowing()) << title;
    // Where a rewarded ad has no close yet, that tap too was the ad's.
    const auto events = closableAtOnce ? std::vector<std::string>{"clicked", "closed"}
                                       : std::vector<std::string>{"clicked", "clicked", "closed"};
    EXPECT_EQ(w.seen, events) << title;
    EXPECT_EQ(w.rewards, 0) << title << ": closed before its end";
    EXPECT_EQ(w.gameClicks, 0) << title << ": no touch reached the game";
    EXPECT_EQ(w.pauses, (std::vector<bool>{true, false})) << title;
}

TEST(TestAdOverlay, EachFormatDrawsOverTheGameAndOnlyTheRewardedOnesWithholdTheirClose) {
    closeEarly<InterstitialAd>(true, "Interstitial test ad");
    closeEarly<AppOpenAd>(true, "App open test ad");
    closeEarly<RewardedAd>(false, "Rewarded test ad");
    closeEarly<RewardedInterstitialAd>(false, "Rewarded interstitial test ad");
}

TEST(TestAdOverlay, ARewardedAdWatchedToItsEndGrantsOnceAndWaitsForThePlayersClose) {
    Window w;
    auto ad = w.load<RewardedAd>();
    w.show(*ad);
    w.wait(3);
    EXPECT_EQ(w.countdown(), "Reward in 3 s");
    EXPECT_FALSE(w.closable());
    w.wait(3);
    EXPECT_EQ(w.rewards, 1);
    EXPECT_EQ(w.countdown(), "Reward earned");
    ASSERT_TRUE(w.closable());
    w.wait(10);
    EXPECT_TRUE(w.adShown()) << "it stays until closed";

    const engine::ui::Rect close = w.windowRect(*w.part("Close"));
    EXPECT_TRUE(close.contains(closeSpot));
    w.tap(closeSpot);
    EXPECT_FALSE(w.adShown());
    EXPECT_EQ(w.rewards, 1) << "closing earns nothing more";
    EXPECT_EQ(w.seen, std::vector<std::string>{"closed"});
    EXPECT_EQ(w.gameClicks, 0);

    // The next ad draws afresh.
    auto next = w.load<InterstitialAd>();
    w.show(*next);
    w.frame();
    EXPECT_TRUE(w.adShown());
    EXPECT_EQ(w.countdown(), "Ad ends in 5 s");
}

TEST(TestAdOverlay, WhileAnAdShowsTheGameHearsNoKeyAndBackIsTheAds) {
    Window w;
    engine::Input& input = engine::Input::install(w.runtime, {});
    auto press = [&](engine::Key key) {
        input.keyChanged(key, true);
        w.frame();
        const bool heard = input.getKeyDown(key);
        input.keyChanged(key, false);
        w.frame();
        return heard;
    };
    ASSERT_TRUE(press(engine::Key::Space));

    auto rewarded = w.load<RewardedAd>();
    w.show(*rewarded);
    w.frame();
    EXPECT_FALSE(press(engine::Key::Space)) << "the game hears nothing under the ad";
    EXPECT_TRUE(w.overlay->back());
    w.frame();
    EXPECT_TRUE(w.adShown()) << "Back does not close a rewarded ad before its end";
    w.wait(6);
    EXPECT_TRUE(w.overlay->back());
    w.frame();
    w.frame();
    EXPECT_FALSE(w.adShown());
    EXPECT_EQ(w.rewards, 1);

    auto interstitial = w.load<InterstitialAd>();
    w.show(*interstitial);
    w.frame();
    EXPECT_TRUE(w.overlay->back()) << "an interstitial closes by Back at once";
    w.frame();
    w.frame();
    EXPECT_FALSE(w.adShown());
    EXPECT_FALSE(w.overlay->back()) << "with no ad, Back is the game's";
    EXPECT_TRUE(press(engine::Key::Space)) << "the game hears again once the ad is gone";
}

TEST(TestAdOverlay, ABannerIsDrawnAtItsPositionAndSizeUntilDestroyed) {
    Window w;
    // A landscape phone is 360 banner units high: 3 window pixels each on 1080 lines.
    BannerView bottom(*w.sdk, TestUnits::banner, AdSize{320, 50}, AdPosition::Bottom);
    BannerView top(*w.sdk, TestUnits::banner, AdSize{5000, 90, true}, AdPosition::TopLeft);
    bottom.loadAd({});
    top.loadAd({});
    w.frame();
    EXPECT_EQ(shownBanners(w), 0) << "nothing is drawn before a banner has loaded";
    w.wait(1);

    std::vector<engine::ui::Rect> drawn;
    for (engine::Transform* slot : w.overlay->bannerRoot()->transform().children())
        if (slot->gameObject().activeSelf()) drawn.push_back(w.windowRect(slot->gameObject()));
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_FLOAT_EQ(drawn[0].width, 960);
    EXPECT_FLOAT_EQ(drawn[0].height, 150);
    EXPECT_FLOAT_EQ(drawn[0].x, 480) << "centred";
    EXPECT_FLOAT_EQ(drawn[0].yMax(), kHeight) << "on the bottom edge";
    EXPECT_FLOAT_EQ(drawn[1].width, kWidth) << "no wider than the screen";
    EXPECT_FLOAT_EQ(drawn[1].height, 270);
    EXPECT_FLOAT_EQ(drawn[1].y, 0);

    w.tap({kWidth / 2.0f, kHeight - 75});
    EXPECT_EQ(w.gameClicks, 0) << "a touch on the banner is the banner's";
    w.tap(middle);
    EXPECT_EQ(w.gameClicks, 1) << "the rest of the screen is the game's";

    bottom.destroy();
    w.frame();
    EXPECT_EQ(shownBanners(w), 1);
}

}  // namespace
