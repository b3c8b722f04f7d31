#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/MainThreadHandleWork.h"
#include "ads/RewardOnce.h"
#include "core/PrefsManager.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/ads_sdk/AdsSdk.h"
#include "platform/prefs/ScopedPrefs.h"

using namespace engine::ads;

namespace {

constexpr float frame = 1.0f / 60;

// The ad manager with the SDK in driven mode, as the splash scene leaves them.
struct RewardedFixture : ::testing::Test {
    explicit RewardedFixture(SdkSettings settings = {}) {
        engine::Log::setConsole(false);
        // Set over whatever a derived fixture passes in, so that the timings the tests count on
        // stay the same and only other settings, such as failToOpen, vary.
        settings.latencySeconds = 0.5;
        settings.adSeconds = 5;
        sdk = &AdsSdk::install(runtime, {SdkThread::Mode::Driven, settings, {}});
        auto& object = runtime.createObject("AdsManager");
        object.addComponent<MainThreadHandleWork>();
        ads = &object.addComponent<AdsManager>();
    }
    ~RewardedFixture() override { engine::Log::setConsole(true); }

    void loadRewarded() {
        ads->RequestAndLoadRewardedAd();
        // Equal to the latency, so the ad is ready on return although no frame has run.
        sdk->thread().advance(0.5);
    }
    // SDK time and frames together, a frame at a time.
    void play(double seconds) {
        for (double t = 0; t < seconds; t += frame) {
            // The SDK moves before the frame, so a callback raised in this step can be delivered
            // in the same step.
            sdk->thread().advance(frame);
            runtime.frame(frame);
        }
    }

    engine::ScopedPrefs prefs;
    engine::Runtime runtime;
    AdsSdk* sdk = nullptr;
    AdsManager* ads = nullptr;
    engine::LogCapture log;
};

TEST_F(RewardedFixture, AWatchedRewardedAdCreditsThePromisedCashOnceAndLoadsTheNextOne) {
    loadRewarded();
    runtime.setTimeScale(0);
    ASSERT_TRUE(ads->ShowRewardedAd("cash", 250));
    EXPECT_TRUE(ads->showingAd);
    // Four seconds stay inside the 5 s ad. The three that follow bring the total to 7, past the
    // end and with frames to spare for the credit.
    play(4);
    EXPECT_EQ(PrefsManager::getTotalCash(), 0) << "nothing before the end";
    play(3);
    EXPECT_EQ(PrefsManager::getTotalCash(), 250) << "the promised amount, not the SDK's 10";
    EXPECT_EQ(runtime.time().timeScale(), 1.0f);
    EXPECT_TRUE(log.contains("Rewarded ad granted a reward: 10.000000 Reward"));
    EXPECT_TRUE(log.contains("Rewarded ad full screen content closed."));
    // Time for the ad requested at the close to load, which takes 0.5 s, so that the second show
    // finds one ready.
    play(1);
    EXPECT_EQ(sdk->loads().size(), 2u) << "the close asked for the next rewarded ad";
    ASSERT_TRUE(ads->ShowRewardedAd("cash", 250));
    play(7);
    EXPECT_EQ(PrefsManager::getTotalCash(), 500);
}

TEST_F(RewardedFixture, AnAdClosedEarlyCreditsNothing) {
    loadRewarded();
    ASSERT_TRUE(ads->ShowRewardedAd("cash", 250));
    play(2);
    // Closed 2 s into a 5 s ad. The 8 s played afterwards run past the point where the reward
    // would have come, so a late credit would be seen.
    ASSERT_TRUE(sdk->closeShowingAd());
    play(8);
    EXPECT_EQ(PrefsManager::getTotalCash(), 0);
    EXPECT_FALSE(log.contains("granted a reward"));
}

TEST_F(RewardedFixture, WithNoAdReadyTheMissIsRecordedAndNewAdsAreAskedFor) {
    EXPECT_FALSE(ads->ShowRewardedAd("cash", 250));
    EXPECT_TRUE(log.contains("Log:Add_Miss_Rewarded"));
    const auto loads = sdk->loads();
    ASSERT_EQ(loads.size(), 2u) << "both rewarded formats";
    EXPECT_EQ(loads[0].unit, TestUnits::rewarded) << "an empty unit takes the SDK's test unit";
    EXPECT_EQ(loads[1].format, AdFormat::RewardedInterstitial);
    EXPECT_FALSE(ads->showingAd);
}

struct FailingToOpen : RewardedFixture {
    // Static, because it is called to build the base class's argument, before this object's own
    // part exists.
    static SdkSettings failing() {
        SdkSettings s;
        s.failToOpen = true;
        return s;
    }
    FailingToOpen() : RewardedFixture(failing()) {}
};

TEST_F(FailingToOpen, ARewardedAdThatFailsToOpenReportsOnTheMainLoopAndResumesTime) {
    loadRewarded();
    runtime.setTimeScale(0);
    ASSERT_TRUE(ads->ShowRewardedAd("cash", 250));
    // An ad that does not open needs no watching time, so one second covers the failure and its
    // delivery.
    play(1);
    EXPECT_TRUE(log.contains("Rewarded ad failed to open full screen content with error : The ad failed to open."));
    EXPECT_TRUE(log.contains("Ads Not Avaiable Try Agiain Later"));
    EXPECT_EQ(runtime.time().timeScale(), 1.0f);
    // A failure to open is kept apart from an ad that the player closed.
    EXPECT_FALSE(MainThreadHandleWork::UserClosedAd);
    EXPECT_EQ(PrefsManager::getTotalCash(), 0);
}

// 10,000 SDK callbacks for 2,500 shows, shuffled over four threads while the main loop runs:
// each show that earned its reward reports it twice and closes twice, the others close four
// times. Every earned show credits exactly once, whatever arrives first and wherever.
TEST(RewardOnceStress, TenThousandCallbacksFromFourThreadsCreditEachEarnedShowOnce) {
    engine::Log::setConsole(false);
    engine::ScopedPrefs prefs;
    engine::Runtime runtime;
    runtime.createObject("MainThreadHandleWork").addComponent<MainThreadHandleWork>();

    constexpr int shows = 2500;
    constexpr int threads = 4;
    struct Callback {
        std::function<void(const Reward&)>* reward;  // null for a close
    };
    std::vector<std::function<void(const Reward&)>> handlers;
    // The callbacks hold pointers to elements of this vector, so it must not reallocate while it
    // is filled. Room for all 2,500 handlers is made first.
    handlers.reserve(shows);
    std::vector<Callback> callbacks;
    int earned = 0;
    for (int show = 0; show < shows; ++show) {
        handlers.push_back(RewardOnce::handler("cash", 250));
        // Every fifth show earns nothing. That leaves 2,000 of the 2,500 earning, and 2,000 times
        // 250 makes an expected total of 500,000.
        const bool earns = show % 5 != 0;
        earned += earns;
        for (int i = 0; i < 4; ++i) callbacks.push_back({earns && i < 2 ? &handlers.back() : nullptr});
    }
    ASSERT_EQ(callbacks.size(), 10000u);
    // The fixed seed makes the order repeatable for a given library; how the threads interleave
    // still varies from run to run.
    std::shuffle(callbacks.begin(), callbacks.end(), std::mt19937(15));

    std::atomic<int> running{threads};
    std::vector<std::thread> sdkThreads;
    for (int t = 0; t < threads; ++t) {
        sdkThreads.emplace_back([&, t] {
            // Thread 1 takes callbacks 1, 5, 9 and so on, so no callback is run twice. The two
            // reward reports of one show can fall to different threads and enter the same handler
            // together.
            for (std::size_t i = t; i < callbacks.size(); i += threads) {
                if (callbacks[i].reward)
                    (*callbacks[i].reward)(Reward{"Reward", 10});
                else
                    MainThreadHandleWork::RequestAndLoadSdkRewardedAd();  // what a close hands off
            }
            // Counted down only after the thread's last hand-off, so the main loop keeps running
            // frames while reports are still being made.
            running.fetch_sub(1);
        });
    }
    while (running.load() > 0) runtime.frame(frame);
    for (auto& t : sdkThreads) t.join();
    // The last hand-offs may have arrived after the loop's final frame took its work, so one more
    // frame collects them before the total is read.
    runtime.frame(frame);
    engine::Log::setConsole(true);

    EXPECT_EQ(PrefsManager::getTotalCash(), 250 * earned);
}

}  // namespace
