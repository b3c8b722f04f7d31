#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/ads_sdk/AdTypes.h"

namespace engine::ads {

class AdsSdk;

// A banner anchored at a screen position. Its events run on the SDK's thread. Once loaded it is
// on screen until destroyed (across scene changes too); a destroyed banner reports nothing more.
class BannerView {
public:
    struct Events {
        std::function<void()> OnBannerAdLoaded;
        std::function<void(const AdError&)> OnBannerAdLoadFailed;
        std::function<void()> OnAdFullScreenContentOpened;
        std::function<void()> OnAdFullScreenContentClosed;
    };

    BannerView(AdsSdk& sdk, std::string unit, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    // Any thread; replaces all handlers.
    void setEvents(Events events);
    void loadAd(const AdRequest& request);
    void destroy();

    bool isLoaded() const;
    bool isDestroyed() const;
    const std::string& unit() const { return unit_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }

private:
    struct State;
    AdsSdk& sdk_;
    const std::string unit_;
    const AdSize size_;
    const AdPosition position_;
    const int id_;                  // the SDK's name for it among the banners on screen
    std::shared_ptr<State> state_;  // shared with the SDK's pending callbacks
};

}  // namespace engine::ads
