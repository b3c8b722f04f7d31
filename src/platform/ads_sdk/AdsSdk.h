#pragma once
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/ads_sdk/AdTypes.h"
#include "platform/ads_sdk/MediationConsent.h"
#include "platform/ads_sdk/SdkSettings.h"
#include "platform/ads_sdk/SdkThread.h"

namespace engine {
class MainThreadDispatcher;
class Runtime;
}  // namespace engine

namespace engine::ads {

class FullScreenAd;

// A load as the SDK saw it when asked: what it would have sent to the network.
struct LoadRecord {
    AdFormat format;
    std::string unit;
    AdRequest request;
    RequestConfiguration configuration;
    std::map<std::string, std::string> partnerConsent;
};

// The stand-in mobile ads SDK: no network, behaviour from `SdkSettings`. Loads answer on the SDK's
// thread after the latency; a shown full-screen ad pauses the app through its pause notice and
// resumes it when it closes, as a real one does. The game reaches it as a runtime service.
class AdsSdk {
public:
    struct Options {
        SdkThread::Mode mode = SdkThread::Mode::Threaded;
        SdkSettings settings;
        // The app's pause (true) and resume (false) notices; called on the main loop.
        std::function<void(bool)> pauseApp;
        // A window: a full-screen ad stays on screen after its end until the player closes it.
        // Otherwise (headless, tests) it closes by itself at its end.
        bool playerCloses = false;
    };

    // The full-screen ad on screen, as a window draws it.
    struct ShowingAd {
        AdFormat format;
        std::string unit;
        double secondsLeft;  // of its play, on the SDK's clock
        bool ended;          // played to its end (a rewarded format has granted its reward)
    };
    // A loaded banner, on screen until destroyed.
    struct ShownBanner {
        int id;
        std::string unit;
        AdSize size;
        AdPosition position;
    };

    AdsSdk(MainThreadDispatcher& mainThread, Options options);
    ~AdsSdk();
    AdsSdk(const AdsSdk&) = delete;
    AdsSdk& operator=(const AdsSdk&) = delete;

    // The service of `runtime`, pausing it through `notifyApplicationPause`. Needs the runtime's
    // main-thread dispatcher (installed first, so it outlives the SDK's thread).
    static AdsSdk& install(Runtime& runtime, Options options);

    // Starts the SDK; `onComplete` runs on the SDK's thread after the latency.
    void initialize(std::function<void()> onComplete);
    bool initialized() const { return initialized_.load(); }
    // The SDK's main-thread executor: `work` runs on the main loop in the next frame.
    void executeOnMainThread(std::function<void()> work);

    void setRequestConfiguration(const RequestConfiguration& configuration);
    RequestConfiguration requestConfiguration() const;
    MediationConsent& mediation() { return mediation_; }
    // An iOS-only setting, kept so the game can pass it.
    void setAppPauseOnBackground(bool pause) { pauseOnBackground_.store(pause); }
    bool appPauseOnBackground() const { return pauseOnBackground_.load(); }

    // Driven mode: the test's handle on time. Threaded mode runs by itself.
    SdkThread& thread() { return thread_; }
    const SdkSettings& settings() const { return settings_; }

    // The player closes the full-screen ad on screen; before its end a rewarded ad grants nothing.
    // False when no ad is showing. Main loop.
    bool closeShowingAd();
    bool isShowing() const;
    // The ad on screen, written into `out` (in place, so a frame that asks allocates nothing);
    // false when none is showing.
    bool showingAd(ShowingAd& out) const;
    // The player taps the ad itself: it reports a click. False when no ad is showing.
    bool clickShowingAd();
    bool playerCloses() const { return playerCloses_; }
    // The loaded banners, written into `out` in place.
    void shownBanners(std::vector<ShownBanner>& out) const;

    std::vector<LoadRecord> loads() const;

    // Used by the formats.
    void recordLoad(AdFormat format, const std::string& unit, const AdRequest& request);
    // The error a load ends with now, if any (the injected error, or no fill).
    std::optional<AdError> drawLoadResult();
    bool beginShow(std::shared_ptr<FullScreenAd> ad);
    void endShow(const FullScreenAd& ad);
    int newBannerId();
    void bannerLoaded(ShownBanner banner);
    void bannerGone(int id);

private:
    MainThreadDispatcher& mainThread_;
    const SdkSettings settings_;
    std::function<void(bool)> pauseApp_;
    const bool playerCloses_;
    MediationConsent mediation_;
    std::atomic<bool> initialized_{false};
    std::atomic<bool> pauseOnBackground_{false};
    mutable std::mutex mutex_;
    RequestConfiguration configuration_;
    std::mt19937 fill_;
    std::vector<LoadRecord> loads_;
    std::shared_ptr<FullScreenAd> showing_;
    double showingEndsAt_ = 0;
    std::vector<ShownBanner> banners_;
    int bannerIds_ = 0;
    SdkThread thread_;  // last: its thread stops first, before anything it might touch goes
};

}  // namespace engine::ads
