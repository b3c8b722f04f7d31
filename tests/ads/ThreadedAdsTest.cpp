#include <gtest/gtest.h>

#include "AdsWorld.h"
#include "core/PrefsManager.h"

using namespace engine::ads;
using ads_test::AdsWorld;

namespace {

// The formats on the SDK's own thread, as the game runs them (and as ThreadSanitizer watches
// them): loads land in their slots from that thread while the main loop reads them, shows and
// closes hand their reloads and the reward back, and the banner's flag crosses over.
TEST(ThreadedAds, EveryFormatLoadsShowsAndReloadsAcrossTheSdksThread) {
    AdsWorld::Options o;
    o.mode = SdkThread::Mode::Threaded;
    o.sdk.latencySeconds = 0.01;
    o.sdk.adSeconds = 0.05;
    AdsWorld w(o);
    w.start();
    auto settled = [&] {
        return w.runtime.scenes().activeScene().name() == "Main" && w.ads->IsBannerAdShowing() &&
               !w.sdk->isShowing() && w.ads->IsRewardedAd(false) && w.loadsOf(AdFormat::AppOpen).size() >= 2;
    };
    ASSERT_TRUE(w.playUntil(settled, 20));
    const int cash = PrefsManager::getTotalCash();
    for (int round = 0; round < 3; ++round) {
        const size_t interstitials = w.loadsOf(AdFormat::Interstitial).size();
        ASSERT_TRUE(w.playUntil([&] { return !w.sdk->isShowing(); }, 10));
        w.ads->ShowAds(false);
        ASSERT_TRUE(w.playUntil([&] { return w.loadsOf(AdFormat::Interstitial).size() > interstitials; }, 10));
        ASSERT_TRUE(w.playUntil([&] { return !w.sdk->isShowing() && w.ads->IsRewardedAd(false); }, 10));
        ASSERT_TRUE(w.ads->ShowRewardedAd("cash", 250)) << round;
        ASSERT_TRUE(w.playUntil([&] { return PrefsManager::getTotalCash() == cash + 250 * (round + 1); }, 10)) << round;
        w.ads->ShowOpenApp(0, true);
        w.loadScene("Gameplay");
        w.loadScene("Main");
    }
    w.playUntil([&] { return !w.sdk->isShowing(); }, 10);
    EXPECT_EQ(PrefsManager::getTotalCash(), cash + 750);
}

}  // namespace
