#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/ads_sdk/AdTypes.h"

namespace engine::ads {

class AdsSdk;

// The events of a full-screen ad. Each runs on the SDK's thread.
struct FullScreenEvents {
    std::function<void(const AdValue&)> OnAdPaid;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdError&)> OnAdFullScreenContentFailed;
};

// A loaded full-screen ad. It shows once: after that (or after `destroy`) it cannot be shown.
// Showing is asked on the main loop; everything it reports comes on the SDK's thread: opened,
// impression and paid after the latency, then, when the ad has played to its end, the reward (for
// the rewarded formats) and closed. Closed early, it reports closed alone. When the SDK leaves the
// close to the player (a window), an ad played to its end reports its reward and stays on screen
// until the player closes it.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    FullScreenAd(AdsSdk& sdk, AdFormat format, std::string unit);
    virtual ~FullScreenAd() = default;

    AdFormat format() const { return format_; }
    const std::string& unit() const { return unit_; }

    // Any thread; replaces all handlers.
    void setEvents(FullScreenEvents events);
    bool canShowAd() const;
    void destroy();

    // Used by the SDK: the ad has played to its end (the reward is earned), and the ad goes.
    void reachEnd();
    void finish();
    void click();
    bool ended() const;

protected:
    void showWith(std::function<void(const Reward&)> onReward);

private:
    template <class Member, class... Args>
    void fire(Member member, const Args&... args);

    AdsSdk& sdk_;
    const AdFormat format_;
    const std::string unit_;
    mutable std::mutex mutex_;
    FullScreenEvents events_;
    std::function<void(const Reward&)> onReward_;
    bool shown_ = false;
    bool ended_ = false;
    bool finished_ = false;
    bool destroyed_ = false;
};

// Loads answer with the ad or with the error (exactly one is set), on the SDK's thread.
template <class Ad>
using LoadCallback = std::function<void(std::shared_ptr<Ad>, const AdError*)>;

class InterstitialAd : public FullScreenAd {
public:
    using FullScreenAd::FullScreenAd;
    static void load(AdsSdk& sdk, const std::string& unit, const AdRequest& request, LoadCallback<InterstitialAd> done);
    void show() { showWith({}); }
};

class AppOpenAd : public FullScreenAd {
public:
    using FullScreenAd::FullScreenAd;
    static void load(AdsSdk& sdk, const std::string& unit, const AdRequest& request, LoadCallback<AppOpenAd> done);
    void show() { showWith({}); }
};

class RewardedAd : public FullScreenAd {
public:
    using FullScreenAd::FullScreenAd;
    static void load(AdsSdk& sdk, const std::string& unit, const AdRequest& request, LoadCallback<RewardedAd> done);
    void show(std::function<void(const Reward&)> onReward) { showWith(std::move(onReward)); }
};

class RewardedInterstitialAd : public FullScreenAd {
public:
    using FullScreenAd::FullScreenAd;
    static void load(AdsSdk& sdk, const std::string& unit, const AdRequest& request,
                     LoadCallback<RewardedInterstitialAd> done);
    void show(std::function<void(const Reward&)> onReward) { showWith(std::move(onReward)); }
};

}  // namespace engine::ads
