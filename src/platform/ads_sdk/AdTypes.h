#pragma once
#include <cstdint>
#include <map>
#include <span>
#include <string>

#include "engine/FieldCodec.h"

namespace engine::ads {

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };

const char* formatName(AdFormat format);

// The SDK's own test units, one per format. They behave as the settings say, like any unit,
// and serve test ads. Game settings leave a unit empty to get these.
struct TestUnits {
    static constexpr const char* banner = "steady-test/banner";
    static constexpr const char* interstitial = "steady-test/interstitial";
    static constexpr const char* rewarded = "steady-test/rewarded";
    static constexpr const char* rewardedInterstitial = "steady-test/rewarded-interstitial";
    static constexpr const char* appOpen = "steady-test/app-open";
    static const char* of(AdFormat format);
};

// One ad request. Extras are network parameters passed through as given ("rdp" = "1").
struct AdRequest {
    std::map<std::string, std::string> extras;
};

struct AdError {
    int code = 0;
    std::string domain = "steady.ads";
    std::string message;
};

// What an impression earned, in millionths of the currency.
struct AdValue {
    std::int64_t valueMicros = 0;
    std::string currencyCode = "USD";
};

struct Reward {
    std::string type;
    double amount = 0;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
// For scene data: "Top", "Bottom", ...
std::span<const EnumName<AdPosition>> enumNames(AdPosition);

struct AdSize {
    int width = 320;   // density-independent pixels
    int height = 50;
    bool adaptive = false;
    // An anchored adaptive banner for the landscape screen of that width (in these pixels).
    static AdSize landscapeAnchoredAdaptive(int screenWidth);
};

enum class ChildDirectedTag { Unspecified, False, True };
enum class MaxAdContentRating { Unspecified, G, PG, T, MA };

struct RequestConfiguration {
    ChildDirectedTag tagForChildDirectedTreatment = ChildDirectedTag::Unspecified;
    MaxAdContentRating maxAdContentRating = MaxAdContentRating::Unspecified;
};

}  // namespace engine::ads
