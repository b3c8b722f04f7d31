#include "platform/ads_sdk/AdTypes.h"

#include <algorithm>

namespace engine::ads {

const char* formatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::RewardedInterstitial: return "rewarded interstitial";
        case AdFormat::AppOpen: return "app open";
    }
    // Reached only by a value outside the enumerators; `TestUnits::of` falls back to the banner
    // unit in the same way.
    return "ad";
}

const char* TestUnits::of(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return banner;
        case AdFormat::Interstitial: return interstitial;
        case AdFormat::Rewarded: return rewarded;
        case AdFormat::RewardedInterstitial: return rewardedInterstitial;
        case AdFormat::AppOpen: return appOpen;
    }
    return banner;
}

std::span<const EnumName<AdPosition>> enumNames(AdPosition) {
    static constexpr EnumName<AdPosition> names[] = {
        {"Top", AdPosition::Top},           {"Bottom", AdPosition::Bottom},         {"TopLeft", AdPosition::TopLeft},
        {"TopRight", AdPosition::TopRight}, {"BottomLeft", AdPosition::BottomLeft}, {"BottomRight", AdPosition::BottomRight},
        {"Center", AdPosition::Center},
    };
    return names;
}

AdSize AdSize::landscapeAnchoredAdaptive(int screenWidth) {
    // Anchored adaptive banners keep a height near 15% of a landscape phone's height (9/16 of its
    // width), within 50..90: a 640-wide screen gets 54, not a quarter of its height.
    const int width = std::max(1, screenWidth);
    return AdSize{width, std::clamp(width * 9 / 16 * 15 / 100, 50, 90), true};
}

}  // namespace engine::ads
