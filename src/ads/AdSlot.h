#pragma once
#include <atomic>
#include <memory>

// Where a loaded full-screen ad waits to be shown. The SDK's callbacks store and clear it on the
// SDK's thread while the main loop reads it, so the ad is held in an atomic; the slot itself is
// shared with the callbacks, which may outlive the ad manager by a few SDK ticks.
template <class Ad>
class AdSlot {
public:
    using Ptr = std::shared_ptr<Ad>;

    Ptr get() const { return cell_->load(); }
    void store(Ptr ad) const { cell_->store(std::move(ad)); }
    Ptr take() const { return cell_->exchange(nullptr); }
    // Empties the slot only while it still holds `ad`, so a stale event cannot drop a newer load.
    void clearIf(const Ptr& ad) const {
        Ptr expected = ad;
        cell_->compare_exchange_strong(expected, nullptr);
    }
    // A loaded ad the SDK would show now.
    Ptr ready() const {
        Ptr ad = get();
        return ad && ad->canShowAd() ? ad : nullptr;
    }

private:
    std::shared_ptr<std::atomic<Ptr>> cell_ = std::make_shared<std::atomic<Ptr>>();
};
