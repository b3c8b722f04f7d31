#pragma once
#include <atomic>
#include <memory>
#include <utility>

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
    void clearIf(const Ptr& ad) const { clearCell(*cell_, ad); }

    // A loaded ad the SDK would show now.
    Ptr ready() const {
        Ptr ad = get();
        return ad && ad->canShowAd() ? ad : nullptr;
    }

    // The handle for callbacks the ad itself keeps: holding the slot strongly from inside the ad
    // it holds would keep the two alive for good.
    class Weak {
    public:
        void clearIf(const Ptr& ad) const {
            if (auto cell = cell_.lock()) clearCell(*cell, ad);
        }

    private:
        friend class AdSlot;
        explicit Weak(std::weak_ptr<std::atomic<Ptr>> cell) : cell_(std::move(cell)) {}
        std::weak_ptr<std::atomic<Ptr>> cell_;
    };
    Weak weak() const { return Weak(cell_); }

private:
    static void clearCell(std::atomic<Ptr>& cell, const Ptr& ad) {
        Ptr expected = ad;
        cell.compare_exchange_strong(expected, nullptr);
    }

    std::shared_ptr<std::atomic<Ptr>> cell_ = std::make_shared<std::atomic<Ptr>>();
};
