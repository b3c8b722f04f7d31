#include "platform/ads_sdk/FullScreenAd.h"

#include <optional>

#include "platform/ads_sdk/AdsSdk.h"

namespace engine::ads {
namespace {

// What a test ad pays per impression, and what the test units reward.
const AdValue testImpressionValue{1500, "USD"};
const Reward testReward{"Reward", 10};

// The one load path behind the four public `load` functions; `Ad` sets the class created and
// `format` the tag recorded with it. An empty unit fails with code 8 without using up a random
// draw.
template <class Ad>
void loadFormat(AdsSdk& sdk, AdFormat format, const std::string& unit, const AdRequest& request,
                LoadCallback<Ad> done) {
    sdk.recordLoad(format, unit, request);
    sdk.thread().post(sdk.settings().latencySeconds, [&sdk, format, unit, done = std::move(done)] {
        std::optional<AdError> error;
        if (unit.empty())
            error = AdError{8, "steady.ads", "The ad unit is empty."};
        else
            error = sdk.drawLoadResult();
        if (error) {
            // The error is a local of this task, so the pointer is valid only during the callback;
            // a handler that needs it later must copy it.
            done(nullptr, &*error);
            return;
        }
        // Ads are created as shared pointers because `showWith` calls `shared_from_this`.
        done(std::make_shared<Ad>(sdk, format, unit), nullptr);
    });
}

}  // namespace

FullScreenAd::FullScreenAd(AdsSdk& sdk, AdFormat format, std::string unit)
    : sdk_(sdk), format_(format), unit_(std::move(unit)) {}

void FullScreenAd::setEvents(FullScreenEvents events) {
    std::lock_guard lock(mutex_);
    events_ = std::move(events);
}

// Tells of this ad alone: while another ad is on screen it can still be true, and the show then
// fails with code 4.
bool FullScreenAd::canShowAd() const {
    std::lock_guard lock(mutex_);
    return !shown_ && !destroyed_;
}

void FullScreenAd::destroy() {
    std::lock_guard lock(mutex_);
    destroyed_ = true;
}

// Handlers are copied out and called unlocked, so one may call back into the ad.
template <class Member, class... Args>
void FullScreenAd::fire(Member member, const Args&... args) {
    std::function handler = [&] {
        std::lock_guard lock(mutex_);
        return events_.*member;
    }();
    if (handler) handler(args...);
}

void FullScreenAd::showWith(std::function<void(const Reward&)> onReward) {
    std::optional<AdError> failure;
    {
        std::lock_guard lock(mutex_);
        if (destroyed_) {
            failure = AdError{1, "steady.ads", "The ad has been destroyed."};
        } else if (shown_) {
            failure = AdError{2, "steady.ads", "The ad has already been shown."};
        } else {
            shown_ = true;
            onReward_ = std::move(onReward);
        }
    }
    if (!failure && sdk_.settings().failToOpen) failure = AdError{3, "steady.ads", "The ad failed to open."};
    auto self = shared_from_this();
    if (!failure && !sdk_.beginShow(self)) failure = AdError{4, "steady.ads", "Another ad is showing."};
    const double latency = sdk_.settings().latencySeconds;
    if (failure) {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
            onReward_ = nullptr;
        }
        sdk_.thread().post(latency, [self, error = *failure] {
            self->fire(&FullScreenEvents::OnAdFullScreenContentFailed, error);
        });
        return;
    }
    sdk_.thread().post(latency, [self] {
        self->fire(&FullScreenEvents::OnAdFullScreenContentOpened);
        self->fire(&FullScreenEvents::OnAdImpressionRecorded);
        self->fire(&FullScreenEvents::OnAdPaid, testImpressionValue);
    });
    sdk_.thread().post(latency + sdk_.settings().adSeconds, [self] { self->reachEnd(); });
}

void FullScreenAd::reachEnd() {
    std::function<void(const Reward&)> reward;
    {
        std::lock_guard lock(mutex_);
        if (finished_ || ended_) return;
        ended_ = true;
        reward = std::move(onReward_);
        onReward_ = nullptr;
    }
    if (reward) reward(testReward);
    if (!sdk_.playerCloses()) finish();
}

void FullScreenAd::finish() {
    {
        std::lock_guard lock(mutex_);
        if (finished_) return;
        finished_ = true;
        onReward_ = nullptr;  // closed before its end: nothing earned
    }
    sdk_.endShow(*this);
    fire(&FullScreenEvents::OnAdFullScreenContentClosed);
}

void FullScreenAd::click() {
    {
        std::lock_guard lock(mutex_);
        if (finished_ || !shown_) return;
    }
    fire(&FullScreenEvents::OnAdClicked);
}

bool FullScreenAd::ended() const {
    std::lock_guard lock(mutex_);
    return ended_;
}

void InterstitialAd::load(AdsSdk& sdk, const std::string& unit, const AdRequest& request,
                          LoadCallback<InterstitialAd> done) {
    loadFormat<InterstitialAd>(sdk, AdFormat::Interstitial, unit, request, std::move(done));
}

void AppOpenAd::load(AdsSdk& sdk, const std::string& unit, const AdRequest& request, LoadCallback<AppOpenAd> done) {
    loadFormat<AppOpenAd>(sdk, AdFormat::AppOpen, unit, request, std::move(done));
}

void RewardedAd::load(AdsSdk& sdk, const std::string& unit, const AdRequest& request, LoadCallback<RewardedAd> done) {
    loadFormat<RewardedAd>(sdk, AdFormat::Rewarded, unit, request, std::move(done));
}

void RewardedInterstitialAd::load(AdsSdk& sdk, const std::string& unit, const AdRequest& request,
                                  LoadCallback<RewardedInterstitialAd> done) {
    loadFormat<RewardedInterstitialAd>(sdk, AdFormat::RewardedInterstitial, unit, request, std::move(done));
}

}  // namespace engine::ads
