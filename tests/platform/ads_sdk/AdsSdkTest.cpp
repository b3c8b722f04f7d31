/*
 * Checks loading, showing, banners and start-up of an ad SDK whose answers are set through
 * SdkSettings. Most tests drive two clocks by hand: thread().advance or runAll delivers the SDK's
 * own callbacks, and runtime.frame runs what was handed to the main loop, such as the notice that
 * the app resumes. SdkFixture collects the pause notices and EventLog turns an ad's callbacks into
 * strings, so that their order can be compared. The last test runs the SDK on a real thread and
 * waits in real time.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "engine/Runtime.h"
#include "platform/ads_sdk/AdsSdk.h"
#include "platform/ads_sdk/BannerView.h"
#include "platform/ads_sdk/FullScreenAd.h"
#include "platform/dispatch/MainThreadDispatcher.h"

using namespace engine::ads;

namespace {

constexpr float frame = 1.0f / 60;

// A runtime with the SDK in driven mode: the test moves the SDK's clock and sees every pause notice.
struct SdkFixture {
    explicit SdkFixture(SdkSettings settings = {}) {
        // Set after the caller's settings are taken, so the times used in the tests hold for every
        // fixture whatever a case passes in.
        settings.latencySeconds = 0.5;
        settings.adSeconds = 5;
        // The notice callback keeps this, so a fixture has to stay where it was built.
        sdk = &AdsSdk::install(runtime, {SdkThread::Mode::Driven, settings, [this](bool paused) { pauses.push_back(paused); }});
    }

    // Returns the loaded ad, or null with lastError set. The callback writes to a local variable,
    // which works because the clock is moved by the full latency before the return. Each call
    // therefore also takes an ad that is already showing half a second further.
    template <class Ad>
    std::shared_ptr<Ad> load(const std::string& unit = "unit") {
        std::shared_ptr<Ad> ad;
        Ad::load(*sdk, unit, {}, [&](std::shared_ptr<Ad> loaded, const AdError* error) {
            ad = loaded;
            lastError = error ? std::optional(*error) : std::nullopt;
        });
        sdk->thread().advance(sdk->settings().latencySeconds);
        return ad;
    }

    engine::Runtime runtime;
    AdsSdk* sdk = nullptr;
    std::vector<bool> pauses;
    // Holds the error of the latest load and is emptied again by a load that succeeds.
    std::optional<AdError> lastError;
};

// Every event of one ad, in order, as the SDK reported them.
struct EventLog {
    std::vector<std::string> seen;
    // The callbacks are given by position, so their order must follow the members of
    // FullScreenEvents. They keep this, so the log must stay in place while the ad can still
    // report.
    FullScreenEvents events() {
        return {[this](const AdValue& v) { seen.push_back("paid " + std::to_string(v.valueMicros)); },
                [this] { seen.push_back("impression"); },
                [this] { seen.push_back("clicked"); },
                [this] { seen.push_back("opened"); },
                [this] { seen.push_back("closed"); },
                [this](const AdError& e) { seen.push_back("failed: " + e.message); }};
    }
};

TEST(AdsSdk, LoadsAnswerAfterTheLatencyWithAnAdOrTheirError) {
    struct Case {
        double fillRate;
        int loadError;
        const char* unit;
        bool filled;
        const char* error;
    };
    // The load error is reported although the fill rate is 1, and an empty unit fails although
    // nothing else is wrong.
    for (const Case& c : {Case{1, 0, "unit", true, ""}, Case{0, 0, "unit", false, "No fill."},
                          Case{1, 2, "unit", false, "Request failed with error 2."},
                          Case{1, 0, "", false, "The ad unit is empty."}}) {
        SdkSettings settings;
        settings.fillRate = c.fillRate;
        settings.loadError = c.loadError;
        SdkFixture f(settings);
        bool answered = false;
        std::shared_ptr<RewardedAd> ad;
        std::string error;
        RewardedAd::load(*f.sdk, c.unit, {}, [&](std::shared_ptr<RewardedAd> loaded, const AdError* e) {
            answered = true;
            ad = loaded;
            if (e) error = e->message;
        });
        // The clock stops at 0.49 s and then reaches the latency of 0.5 s. Errors wait just as
        // long as ads do, even the one for an empty unit.
        f.sdk->thread().advance(0.49);
        EXPECT_FALSE(answered) << c.error;
        f.sdk->thread().advance(0.01);
        ASSERT_TRUE(answered) << c.error;
        EXPECT_EQ(ad != nullptr, c.filled) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

TEST(AdsSdk, TheFillDrawsFollowTheSeed) {
    // Every call builds a new fixture, so its draws begin at the seed again. The 64 loads become a
    // string of ones and zeros, which compares the order of the fills and not just their number.
    auto fills = [](std::uint32_t seed) {
        SdkSettings settings;
        settings.fillRate = 0.5;
        settings.seed = seed;
        SdkFixture f(settings);
        std::string pattern;
        for (int i = 0; i < 64; ++i) pattern += f.load<InterstitialAd>() ? '1' : '0';
        return pattern;
    };
    const std::string first = fills(7);
    EXPECT_EQ(first, fills(7));
    EXPECT_NE(first, fills(8));
    const auto filled = std::count(first.begin(), first.end(), '1');
    // At a rate of one half, 32 fills are expected with a standard deviation of 4, so the bounds
    // lie four deviations away on either side.
    EXPECT_GT(filled, 16);
    EXPECT_LT(filled, 48);
}

TEST(AdsSdk, ARewardedAdWatchedToTheEndPausesTheAppRewardsThenClosesAndResumesOnTheMainLoop) {
    SdkFixture f;
    auto ad = f.load<RewardedAd>();
    ASSERT_TRUE(ad);
    EventLog log;
    ad->setEvents(log.events());
    std::vector<Reward> rewards;
    ASSERT_TRUE(ad->canShowAd());
    // The reward goes into the same log as the events, which is how its place before "closed" can
    // be checked.
    ad->show([&](const Reward& r) {
        rewards.push_back(r);
        log.seen.push_back("reward");
    });
    // The pause notice arrives within show itself, before the SDK's clock has moved.
    EXPECT_EQ(f.pauses, std::vector<bool>{true}) << "the app pauses when the ad covers it";
    EXPECT_FALSE(ad->canShowAd());
    EXPECT_TRUE(f.sdk->isShowing());

    f.sdk->thread().advance(0.5);
    EXPECT_EQ(log.seen, (std::vector<std::string>{"opened", "impression", "paid 1500"}));
    // This brings the clock to 5.4 s after show, and the next step to 5.5 s: half a second for
    // opening and five seconds of ad.
    f.sdk->thread().advance(4.9);
    EXPECT_TRUE(rewards.empty()) << "no reward before the end";
    f.sdk->thread().advance(0.1);
    EXPECT_EQ(log.seen, (std::vector<std::string>{"opened", "impression", "paid 1500", "reward", "closed"}));
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].type, "Reward");
    EXPECT_EQ(f.pauses, std::vector<bool>{true}) << "the resume notice waits for the main loop";
    // The SDK has already reported the close, but the resume notice is given by the main loop and
    // needs a frame.
    f.runtime.frame(frame);
    EXPECT_EQ(f.pauses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(f.sdk->isShowing());
}

TEST(AdsSdk, AnAdClosedEarlyRewardsNothing) {
    SdkFixture f;
    auto ad = f.load<RewardedInterstitialAd>();
    EventLog log;
    ad->setEvents(log.events());
    int rewards = 0;
    ad->show([&](const Reward&) { ++rewards; });
    f.sdk->thread().advance(2);
    // Two seconds in, the ad is still up, so there is something to close and the call returns
    // true.
    EXPECT_TRUE(f.sdk->closeShowingAd());
    // Runs everything still queued, so a reward or a second close left over from the planned end
    // of the ad would show up below.
    f.sdk->thread().runAll();
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(log.seen.back(), "closed");
    EXPECT_EQ(std::count(log.seen.begin(), log.seen.end(), "closed"), 1);
    f.runtime.frame(frame);
    EXPECT_EQ(f.pauses, (std::vector<bool>{true, false}));
    // With no ad on screen the call has nothing to close and says so.
    EXPECT_FALSE(f.sdk->closeShowingAd());
}

TEST(AdsSdk, AnAdThatCannotOpenReportsWhyAndLeavesTheAppRunning) {
    struct Case {
        // The expected reason, the step that brings the ad into that state, and a setting that
        // must be known before the SDK is installed.
        const char* why;
        std::function<void(SdkFixture&, InterstitialAd&)> prepare;
        bool failToOpen;
    };
    const Case cases[] = {
        {"The ad failed to open.", [](SdkFixture&, InterstitialAd&) {}, true},
        {"The ad has been destroyed.", [](SdkFixture&, InterstitialAd& ad) { ad.destroy(); }, false},
        {"The ad has already been shown.",
         [](SdkFixture& f, InterstitialAd& ad) {
             ad.show();
             f.sdk->thread().runAll();
             f.runtime.frame(frame);
             f.pauses.clear();
         },
         false},
        {"Another ad is showing.", [](SdkFixture& f, InterstitialAd&) { f.load<AppOpenAd>()->show(); }, false},
    };
    for (const Case& c : cases) {
        SdkSettings settings;
        settings.failToOpen = c.failToOpen;
        SdkFixture f(settings);
        auto ad = f.load<InterstitialAd>();
        c.prepare(f, *ad);
        // The case with another ad has already recorded a pause, so the test looks for a new
        // notice rather than for an empty list.
        const std::size_t pausesBefore = f.pauses.size();
        // Attached after the preparation, so events from an earlier show of the same ad stay out
        // and the failure must come first.
        EventLog log;
        ad->setEvents(log.events());
        ad->show();
        f.sdk->thread().advance(0.5);
        ASSERT_FALSE(log.seen.empty()) << c.why;
        EXPECT_EQ(log.seen.front(), std::string("failed: ") + c.why);
        EXPECT_EQ(f.pauses.size(), pausesBefore) << c.why;
    }
}

TEST(AdsSdk, EachLoadCarriesTheConfigurationAndPartnerConsentOfItsMoment) {
    SdkFixture f;
    // Loaded before any configuration is set; its record must stay unchanged by the calls that
    // follow.
    InterstitialAd::load(*f.sdk, "first", {}, [](auto, auto) {});
    f.sdk->setRequestConfiguration({ChildDirectedTag::True, MaxAdContentRating::PG});
    f.sdk->mediation().setAppLovinIsAgeRestrictedUser(true);
    f.sdk->mediation().setPartnerMetaData("gdpr.consent", "false");
    BannerView banner(*f.sdk, "banner", AdSize::landscapeAnchoredAdaptive(800), AdPosition::Bottom);
    banner.loadAd(AdRequest{{{"rdp", "1"}}});

    // The clock has not moved, so a load is recorded when it is requested and not when it is
    // answered.
    const auto loads = f.sdk->loads();
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].configuration.tagForChildDirectedTreatment, ChildDirectedTag::Unspecified);
    EXPECT_TRUE(loads[0].partnerConsent.empty());
    EXPECT_EQ(loads[1].format, AdFormat::Banner);
    EXPECT_EQ(loads[1].request.extras.at("rdp"), "1");
    EXPECT_EQ(loads[1].configuration.tagForChildDirectedTreatment, ChildDirectedTag::True);
    EXPECT_EQ(loads[1].configuration.maxAdContentRating, MaxAdContentRating::PG);
    // Consent values are kept as text, so the flag true becomes "true", and a partner's own key
    // gets the prefix "partner.".
    EXPECT_EQ(loads[1].partnerConsent.at("appLovin.isAgeRestrictedUser"), "true");
    EXPECT_EQ(loads[1].partnerConsent.at("partner.gdpr.consent"), "false");
}

TEST(AdsSdk, ABannerReportsItsLoadUnlessDestroyedFirst) {
    SdkSettings noFill;
    noFill.fillRate = 0;
    for (bool fills : {true, false}) {
        SdkFixture f(fills ? SdkSettings{} : noFill);
        BannerView banner(*f.sdk, "banner", AdSize::landscapeAnchoredAdaptive(800), AdPosition::Bottom);
        std::vector<std::string> seen;
        banner.setEvents({[&] { seen.push_back("loaded"); },
                          [&](const AdError& e) { seen.push_back("failed: " + e.message); }, {}, {}});
        banner.loadAd({});
        f.sdk->thread().runAll();
        EXPECT_EQ(seen, std::vector<std::string>{fills ? "loaded" : "failed: No fill."});
        EXPECT_EQ(banner.isLoaded(), fills);

        // This banner is destroyed between its request and the answer. The loop covers both
        // outcomes, so neither the loaded nor the failed callback may be heard.
        BannerView gone(*f.sdk, "banner", AdSize{}, AdPosition::Top);
        bool heard = false;
        gone.setEvents({[&] { heard = true; }, [&](const AdError&) { heard = true; }, {}, {}});
        gone.loadAd({});
        gone.destroy();
        f.sdk->thread().runAll();
        EXPECT_FALSE(heard);
    }
    EXPECT_EQ(AdSize::landscapeAnchoredAdaptive(800).width, 800);
    EXPECT_TRUE(AdSize::landscapeAnchoredAdaptive(800).adaptive);
}

TEST(AdsSdk, InitialisationCompletesOnTheSdkThreadAndItsExecutorRunsOnTheMainLoopNextFrame) {
    SdkFixture f;
    bool completed = false;
    bool onMain = false;
    // Completion comes with the SDK's clock, and the work it passes on needs a main loop frame
    // after that. The checks below stop between these steps to show that neither happens early.
    f.sdk->initialize([&] {
        completed = true;
        f.sdk->executeOnMainThread([&] { onMain = true; });
    });
    EXPECT_FALSE(f.sdk->initialized());
    f.sdk->thread().advance(0.5);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(f.sdk->initialized());
    EXPECT_FALSE(onMain);
    f.runtime.frame(frame);
    EXPECT_TRUE(onMain);
}

TEST(AdsSdk, ThreadedTheCallbacksComeFromTheSdksOwnThread) {
    engine::Runtime runtime;
    SdkSettings settings;
    settings.latencySeconds = 0.01;
    auto& sdk = AdsSdk::install(runtime, {SdkThread::Mode::Threaded, settings, {}});
    // The callback sets this last, so once the test thread reads true it can also read answeredOn.
    std::atomic<bool> done{false};
    std::thread::id answeredOn;
    InterstitialAd::load(sdk, TestUnits::interstitial, {}, [&](std::shared_ptr<InterstitialAd> ad, const AdError*) {
        answeredOn = std::this_thread::get_id();
        EXPECT_TRUE(ad);
        done.store(true);
    });
    // Waits in steps of 5 ms, at most 500 of them or roughly 2.5 s, and stops as soon as the
    // answer is in.
    for (int i = 0; i < 500 && !done.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(done.load());
    EXPECT_NE(answeredOn, std::this_thread::get_id());
}

}  // namespace
