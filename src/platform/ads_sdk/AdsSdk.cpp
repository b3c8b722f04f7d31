#include "platform/ads_sdk/AdsSdk.h"

#include <algorithm>
#include <utility>

#include "engine/Runtime.h"
#include "platform/ads_sdk/FullScreenAd.h"
#include "platform/dispatch/MainThreadDispatcher.h"

namespace engine::ads {

AdsSdk::AdsSdk(MainThreadDispatcher& mainThread, Options options)
    : mainThread_(mainThread),
      settings_(options.settings),
      pauseApp_(std::move(options.pauseApp)),
      playerCloses_(options.playerCloses),
      fill_(options.settings.seed),
      thread_(options.mode) {}

AdsSdk::~AdsSdk() = default;

AdsSdk& AdsSdk::install(Runtime& runtime, Options options) {
    auto* dispatcher = runtime.services().find<MainThreadDispatcher>();
    if (!dispatcher) dispatcher = &MainThreadDispatcher::install(runtime);
    // A caller's own pause notice is kept; the runtime's is only the default.
    if (!options.pauseApp) options.pauseApp = [&runtime](bool paused) { runtime.notifyApplicationPause(paused); };
    return runtime.services().emplace<AdsSdk>(*dispatcher, std::move(options));
}

void AdsSdk::initialize(std::function<void()> onComplete) {
    thread_.post(settings_.latencySeconds, [this, onComplete = std::move(onComplete)] {
        initialized_.store(true);
        if (onComplete) onComplete();
    });
}

void AdsSdk::executeOnMainThread(std::function<void()> work) { mainThread_.enqueue(std::move(work)); }

void AdsSdk::setRequestConfiguration(const RequestConfiguration& configuration) {
    std::lock_guard lock(mutex_);
    configuration_ = configuration;
}

RequestConfiguration AdsSdk::requestConfiguration() const {
    std::lock_guard lock(mutex_);
    return configuration_;
}

void AdsSdk::recordLoad(AdFormat format, const std::string& unit, const AdRequest& request) {
    // The consent has its own mutex, so it is copied before this one is taken and the two are
    // never held together.
    auto consent = mediation_.snapshot();
    std::lock_guard lock(mutex_);
    loads_.push_back(LoadRecord{format, unit, request, configuration_, std::move(consent)});
}

std::vector<LoadRecord> AdsSdk::loads() const {
    std::lock_guard lock(mutex_);
    return loads_;
}

std::optional<AdError> AdsSdk::drawLoadResult() {
    if (settings_.loadError != 0)
        return AdError{settings_.loadError, "steady.ads", "Request failed with error " + std::to_string(settings_.loadError) + "."};
    std::lock_guard lock(mutex_);
    // The draw lies in [0, 1): a rate of 1 fills every request, 0 none, and 0.25 about a quarter.
    if (std::uniform_real_distribution<double>(0, 1)(fill_) < settings_.fillRate) return std::nullopt;
    return AdError{3, "steady.ads", "No fill."};
}

bool AdsSdk::beginShow(std::shared_ptr<FullScreenAd> ad) {
    const double endsAt = thread_.clock() + settings_.latencySeconds + settings_.adSeconds;
    {
        std::lock_guard lock(mutex_);
        if (showing_) return false;
        showing_ = std::move(ad);
        showingEndsAt_ = endsAt;
    }
    if (pauseApp_) pauseApp_(true);
    return true;
}

void AdsSdk::endShow(const FullScreenAd& ad) {
    std::shared_ptr<FullScreenAd> ended;
    {
        std::lock_guard lock(mutex_);
        // Only the ad holding the slot may free it, so a late call from another ad neither clears
        // it nor resumes the app.
        if (showing_.get() != &ad) return;
        ended = std::move(showing_);
    }
    // Ads end on the SDK's thread, while the notice belongs on the main loop, hence the queue.
    if (pauseApp_) mainThread_.enqueue([pause = pauseApp_] { pause(false); });
}

bool AdsSdk::closeShowingAd() {
    std::shared_ptr<FullScreenAd> ad;
    {
        std::lock_guard lock(mutex_);
        ad = showing_;
    }
    if (!ad) return false;
    thread_.post(0, [ad] { ad->finish(); });
    return true;
}

bool AdsSdk::clickShowingAd() {
    std::shared_ptr<FullScreenAd> ad;
    {
        std::lock_guard lock(mutex_);
        ad = showing_;
    }
    if (!ad) return false;
    thread_.post(0, [ad] { ad->click(); });
    return true;
}

bool AdsSdk::isShowing() const {
    std::lock_guard lock(mutex_);
    return showing_ != nullptr;
}

bool AdsSdk::showingAd(ShowingAd& out) const {
    const double now = thread_.clock();
    std::shared_ptr<FullScreenAd> ad;
    double endsAt = 0;
    {
        std::lock_guard lock(mutex_);
        ad = showing_;
        endsAt = showingEndsAt_;
    }
    if (!ad) return false;
    out.format = ad->format();
    out.unit = ad->unit();
    out.ended = ad->ended();
    // Counted from the moment it opens, so a five-second ad starts at five.
    out.secondsLeft = out.ended ? 0.0 : std::clamp(endsAt - now, 0.0, settings_.adSeconds);
    return true;
}

int AdsSdk::newBannerId() {
    std::lock_guard lock(mutex_);
    return ++bannerIds_;
}

void AdsSdk::bannerLoaded(ShownBanner banner) {
    std::lock_guard lock(mutex_);
    for (ShownBanner& shown : banners_)
        if (shown.id == banner.id) {
            shown = std::move(banner);
            return;
        }
    banners_.push_back(std::move(banner));
}

void AdsSdk::bannerGone(int id) {
    std::lock_guard lock(mutex_);
    std::erase_if(banners_, [id](const ShownBanner& shown) { return shown.id == id; });
}

void AdsSdk::shownBanners(std::vector<ShownBanner>& out) const {
    std::lock_guard lock(mutex_);
    out = banners_;
}

}  // namespace engine::ads
