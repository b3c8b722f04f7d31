/*
 * Runs a banner's loads and keeps its handlers and its loaded and destroyed flags in a state block
 * shared with pending loads. `loadAd` records the request, then posts the answer to the SDK's
 * thread, where the flags are updated before a handler is called. `destroy` is final: no method
 * here clears its flag.
 */
#include "platform/ads_sdk/BannerView.h"

#include <optional>

#include "platform/ads_sdk/AdsSdk.h"

namespace engine::ads {

struct BannerView::State {
    std::mutex mutex;
    Events events;
    bool loaded = false;
    bool destroyed = false;
};

BannerView::BannerView(AdsSdk& sdk, std::string unit, AdSize size, AdPosition position)
    : sdk_(sdk), unit_(std::move(unit)), size_(size), position_(position), state_(std::make_shared<State>()) {}

BannerView::~BannerView() { destroy(); }

void BannerView::setEvents(Events events) {
    std::lock_guard lock(state_->mutex);
    state_->events = std::move(events);
}

void BannerView::loadAd(const AdRequest& request) {
    sdk_.recordLoad(AdFormat::Banner, unit_, request);
    // The task holds the state block and not the view, so an answer that arrives after the view is
    // gone still has valid memory to look at.
    sdk_.thread().post(sdk_.settings().latencySeconds, [state = state_, &sdk = sdk_, empty = unit_.empty()] {
        std::optional<AdError> error;
        if (empty)
            error = AdError{8, "steady.ads", "The ad unit is empty."};
        else
            error = sdk.drawLoadResult();
        std::function<void()> loaded;
        std::function<void(const AdError&)> failed;
        {
            std::lock_guard lock(state->mutex);
            if (state->destroyed) return;
            // The latest answer decides: a failed reload clears the flag left by an earlier
            // success.
            state->loaded = !error;
            if (error)
                failed = state->events.OnBannerAdLoadFailed;
            else
                loaded = state->events.OnBannerAdLoaded;
        }
        // The handlers were copied under the lock and run after it, since one that calls `destroy`
        // or `isLoaded` would otherwise lock the same mutex twice.
        if (failed) failed(*error);
        if (loaded) loaded();
    });
}

void BannerView::destroy() {
    std::lock_guard lock(state_->mutex);
    state_->destroyed = true;
    state_->loaded = false;
}

bool BannerView::isLoaded() const {
    std::lock_guard lock(state_->mutex);
    return state_->loaded;
}

bool BannerView::isDestroyed() const {
    std::lock_guard lock(state_->mutex);
    return state_->destroyed;
}

}  // namespace engine::ads
