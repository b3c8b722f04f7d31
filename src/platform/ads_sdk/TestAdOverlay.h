#pragma once
#include <array>

#include "engine/Object.h"
#include "platform/ads_sdk/AdsSdk.h"

namespace engine {
class GameObject;
class Runtime;
namespace ui {
class Text;
}
}  // namespace engine

namespace engine::ads {

// What a window shows of the SDK, drawn by the game's own UI: the full-screen test ad over
// everything (what it is, a countdown of its play and a close button, which a rewarded format
// offers only once it has played to its end) and each loaded banner at its position and size.
// The ad's backdrop and the banners take every touch on them, so none reaches the game; a tap
// on the ad reports a click. Headless nothing of this exists. Main loop only.
class TestAdOverlay {
public:
    // Installs it as a service of `runtime`, refreshed once a frame before the UI's events.
    static TestAdOverlay& install(Runtime& runtime, AdsSdk& sdk);

    TestAdOverlay(Runtime& runtime, AdsSdk& sdk);
    ~TestAdOverlay();
    TestAdOverlay(const TestAdOverlay&) = delete;
    TestAdOverlay& operator=(const TestAdOverlay&) = delete;

    // Brings the drawing in line with what the SDK shows now.
    void refresh();
    // The phone's Back key (Esc on the desktop) while an ad shows: it is the ad's, and closes one
    // that offers its close. False when no ad took it.
    bool back();

    // The roots of the drawing (kept across scenes), once something has been shown.
    GameObject* adRoot() const { return ad_.get(); }
    GameObject* bannerRoot() const { return banners_.get(); }

    static constexpr int kMaxBanners = 4;
    // A full-screen ad's canvas and the banners' one draw above every canvas of the game.
    static constexpr int kAdSortingOrder = 1000;
    static constexpr int kBannerSortingOrder = 900;

private:
    void buildAd();
    void buildBanners();
    void showAd(const AdsSdk::ShowingAd& showing);
    void showBanners();
    void holdInput(bool held);

    Runtime& runtime_;
    AdsSdk& sdk_;
    int hook_ = 0;
    AdsSdk::ShowingAd showing_{};
    std::vector<AdsSdk::ShownBanner> shownBanners_;

    Ref<GameObject> ad_;
    Ref<ui::Text> format_;
    Ref<ui::Text> unit_;
    Ref<ui::Text> countdown_;
    Ref<GameObject> close_;
    int shownSeconds_ = -1;
    bool shownEnded_ = false;

    Ref<GameObject> banners_;
    std::array<Ref<GameObject>, kMaxBanners> bannerSlots_;
    std::array<Ref<ui::Text>, kMaxBanners> bannerTexts_;
};

}  // namespace engine::ads
