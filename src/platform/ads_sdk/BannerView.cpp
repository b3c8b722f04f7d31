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
    : sdk_(sdk),
      unit_(std::move(unit)),
      size_(size),
      position_(position),
      id_(sdk.newBannerId()),
      state_(std::make_shared<State>()) {}

BannerView::~BannerView() { destroy(); }

void BannerView::setEvents(Events events) {
    std::lock_guard lock(state_->mutex);
    state_->events = std::move(events);
}

void BannerView::loadAd(const AdRequest& request) {
    sdk_.recordLoad(AdFormat::Banner, unit_, request);
    AdsSdk::ShownBanner shown{id_, unit_, size_, position_};
    sdk_.thread().post(sdk_.settings().latencySeconds, [state = state_, &sdk = sdk_, shown = std::move(shown)] {
        const bool empty = shown.unit.empty();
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
            state->loaded = !error;
            // Registered under the banner's lock, so a destroy cannot slip in between.
            if (error) sdk.bannerGone(shown.id);
            else sdk.bannerLoaded(shown);
            if (error)
                failed = state->events.OnBannerAdLoadFailed;
            else
                loaded = state->events.OnBannerAdLoaded;
        }
        if (failed) failed(*error);
        if (loaded) loaded();
    });
}

void BannerView::destroy() {
    std::lock_guard lock(state_->mutex);
    state_->destroyed = true;
    state_->loaded = false;
    sdk_.bannerGone(id_);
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
