/*
 * Checks that reports made on another thread take effect on the main loop, in the next frame. The
 * fixture's tests call the static hand-offs from a thread of their own, join it, then run a frame
 * and read the stored cash, the time scale or the bridge's static fields. The last test has no
 * live bridge and expects the hand-off to be refused and logged.
 */
#include <gtest/gtest.h>

#include <thread>

#include "ads/AdsManager.h"
#include "ads/MainThreadHandleWork.h"
#include "core/PrefsManager.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/prefs/ScopedPrefs.h"

namespace {

constexpr float frame = 1.0f / 60;

struct HandOff : ::testing::Test {
    engine::ScopedPrefs prefs;
    engine::Runtime runtime;
    MainThreadHandleWork& bridge = runtime.createObject("MainThreadHandleWork").addComponent<MainThreadHandleWork>();

    // As the SDK would: from a thread of its own.
    template <class Fn>
    static void fromAnotherThread(Fn fn) {
        // Joined before returning, so the hand-off is complete and cannot race the frame that the
        // test runs next.
        std::thread sdk(fn);
        sdk.join();
    }
};

TEST_F(HandOff, ARewardFromTheSdkThreadIsCreditedInTheNextFrameOnTheMainLoop) {
    // With time stopped, the frame has to deliver the reward without any scaled time passing, and
    // then set the scale back to 1.
    runtime.setTimeScale(0);
    fromAnotherThread([] { EXPECT_TRUE(MainThreadHandleWork::GiveReward("cash", 250)); });
    EXPECT_EQ(PrefsManager::getTotalCash(), 0) << "nothing happens on the SDK's thread";
    runtime.frame(frame);
    EXPECT_EQ(PrefsManager::getTotalCash(), 250);
    EXPECT_EQ(runtime.time().timeScale(), 1.0f);
    EXPECT_EQ(MainThreadHandleWork::rewardType, "cash");
    EXPECT_EQ(MainThreadHandleWork::reward, 250);
    // Further frames would show a report that stayed queued and was delivered again.
    runtime.advance(3, frame);
    EXPECT_EQ(PrefsManager::getTotalCash(), 250) << "one report, one credit";
}

TEST_F(HandOff, TwoHandOffsInOneFrameEachDeliverTheirOwnArguments) {
    fromAnotherThread([] {
        // Both calls are made before any frame. If the arguments were kept only in the static
        // fields, the second call would overwrite the first and the total would be 200, not 350.
        MainThreadHandleWork::GiveReward("cash", 250);
        MainThreadHandleWork::GiveReward("cash", 100);
    });
    runtime.frame(frame);
    EXPECT_EQ(PrefsManager::getTotalCash(), 350);
}

TEST_F(HandOff, AFailureReportResumesTimeAndCreditsNothing) {
    runtime.setTimeScale(0);
    fromAnotherThread([] { MainThreadHandleWork::RewardedShowFailed("", 0, true); });
    runtime.frame(frame);
    EXPECT_EQ(runtime.time().timeScale(), 1.0f);
    // The last argument of the report arrives here, so true means that the player closed the ad.
    EXPECT_TRUE(MainThreadHandleWork::UserClosedAd);
    EXPECT_EQ(PrefsManager::getTotalCash(), 0);
}

TEST_F(HandOff, LoadRequestsBeforeTheAdManagerExistsDoNothing) {
    fromAnotherThread([] {
        // True says only that the request was accepted for the main loop. The missing manager is
        // met later, in the frame.
        EXPECT_TRUE(MainThreadHandleWork::RequestSdkInterstitial());
        EXPECT_TRUE(MainThreadHandleWork::RequestAndLoadSdkRewardedAd());
        EXPECT_TRUE(MainThreadHandleWork::RequestAndLoadRewardedInterstitialAd());
    });
    EXPECT_NO_THROW(runtime.frame(frame));
    EXPECT_EQ(AdsManager::Instance(runtime), nullptr);
}

TEST(HandOffWithoutBridge, AHandOffWithNoDispatcherIsReportedLost) {
    engine::Log::setConsole(false);
    engine::LogCapture log;
    {
        // A bridge is created and destroyed first, so the static instance is tested after being
        // cleared and not merely before being set.
        engine::Runtime runtime;
        auto& object = runtime.createObject("MainThreadHandleWork");
        object.addComponent<MainThreadHandleWork>();
        runtime.destroy(object);
        runtime.frame(frame);
    }
    EXPECT_FALSE(MainThreadHandleWork::GiveReward("cash", 250));
    engine::Log::setConsole(true);
    EXPECT_TRUE(log.contains("no main-thread dispatcher: reward lost"));
    EXPECT_FALSE(MainThreadHandleWork::instance);
}

}  // namespace
