#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "platform/ads_sdk/AdsSdk.h"
#include "platform/ads_sdk/BannerView.h"
#include "platform/ads_sdk/FullScreenAd.h"
#include "platform/ads_sdk/TestAdOverlay.h"
#include "platform/render/GlBackend.h"
#include "platform/render/GlTestContext.h"
#include "platform/render/GlUiOverlay.h"
#include "platform/render/Image.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace engine;
using namespace engine::ads;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

Color hex(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255, static_cast<float>((rgb >> 8) & 0xff) / 255,
            static_cast<float>(rgb & 0xff) / 255, 1};
}
bool near(Color a, Color b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) <= 3.0f / 255;
}

const Color kGame = hex(0x3c8c3c);
const Color kBackdrop = hex(0x101318);
const Color kCard = hex(0xf4f1e8);
const Color kClose = hex(0x2d6cdf);
const Color kBanner = hex(0xf4f1e8);

const engine::ui::FontLibrary& fonts() {
    static const engine::ui::FontLibrary loaded = [] {
        std::string error;
        auto library = engine::ui::FontLibrary::load(engine::ui::FontLibrary::systemFolder(), error);
        if (!library) throw std::runtime_error(error);
        return *library;
    }();
    return loaded;
}

// The test ads drawn by the real GL renderer over a game that is one green screen, on a window's
// SDK (the player closes its ads).
class TestAdPixels : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.ok()) << gl.error();
        ui::FontLibrary::install(runtime, fonts());
        ui::EventSystem::install(runtime).setScreenSize(kWidth, kHeight);
        renderer = &Renderer::install(runtime, std::make_unique<render::GlBackend>());
        renderer->setSurfaceSize(kWidth, kHeight);
        ASSERT_NE(render::GlUiOverlay::install(runtime), nullptr);
        SdkSettings settings;
        settings.latencySeconds = 0.5;
        settings.adSeconds = 5;
        sdk = &AdsSdk::install(runtime, {SdkThread::Mode::Driven, settings, [](bool) {}, true});
        TestAdOverlay::install(runtime, *sdk);

        GameObject& game = runtime.createObject("Game");
        game.addComponent<ui::Canvas>();
        GameObject& screen = runtime.createObject("Screen", &game.transform());
        auto& layout = screen.addComponent<ui::RectTransform>();
        layout.anchorMin = {0, 0};
        layout.anchorMax = {1, 1};
        layout.sizeDelta = {0, 0};
        screen.addComponent<ui::Image>().color = kGame;
    }
    void TearDown() override {
        runtime.services().remove<TestAdOverlay>();
        runtime.services().remove<render::GlUiOverlay>();
        runtime.services().remove<Renderer>();
    }

    engine::Image frame(double seconds = 1.0 / 60) {
        sdk->thread().advance(seconds);
        runtime.frame(static_cast<float>(seconds));
        engine::Image image;
        EXPECT_TRUE(renderer->capture(image));
        gl.swap();
        return image;
    }

    render_test::GlTestContext gl{kWidth, kHeight};
    Runtime runtime;
    Renderer* renderer = nullptr;
    AdsSdk* sdk = nullptr;
};

TEST_F(TestAdPixels, TheAdCoversTheGameAndShowsItsCloseOnceWatched) {
    EXPECT_TRUE(near(frame().at(kWidth / 2, kHeight / 2), kGame));

    std::shared_ptr<RewardedAd> ad;
    RewardedAd::load(*sdk, TestUnits::rewarded, {}, [&](std::shared_ptr<RewardedAd> loaded, const AdError*) { ad = loaded; });
    sdk->thread().advance(0.5);
    ASSERT_TRUE(ad);
    ad->show([](const Reward&) {});
    engine::Image shown = frame();
    EXPECT_TRUE(near(shown.at(kWidth / 2, kHeight / 2 + 120), kCard)) << "the card in the middle";
    EXPECT_TRUE(near(shown.at(20, kHeight - 20), kBackdrop)) << "no game around it";
    // The close button's place (top right, 230 × 80 of 1920 × 1080) is still backdrop.
    EXPECT_TRUE(near(shown.at(1112, 30), kBackdrop));

    for (int i = 0; i < 60; ++i) frame(0.1);
    engine::Image watched = frame();
    EXPECT_TRUE(near(watched.at(1112, 30), kClose)) << "CLOSE once watched to its end";

    sdk->closeShowingAd();
    EXPECT_TRUE(near(frame().at(kWidth / 2, kHeight / 2), kGame)) << "the game again once closed";
}

TEST_F(TestAdPixels, ABannerIsDrawnOnTheBottomEdgeOverTheGame) {
    BannerView banner(*sdk, TestUnits::banner, AdSize{320, 50}, AdPosition::Bottom);
    banner.loadAd({});
    frame(0.5);
    engine::Image image = frame();
    // 320 × 50 banner units on a screen 360 of them high: 640 × 100 pixels, centred at the bottom.
    EXPECT_TRUE(near(image.at(900, kHeight - 10), kBanner));
    EXPECT_TRUE(near(image.at(900, kHeight - 110), kGame)) << "no higher than 50 units";
    EXPECT_TRUE(near(image.at(300, kHeight - 10), kGame)) << "no wider than 320 units";
    banner.destroy();
    EXPECT_TRUE(near(frame().at(900, kHeight - 10), kGame));
}

}  // namespace
