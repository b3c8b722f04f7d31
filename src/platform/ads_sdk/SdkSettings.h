#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {
class LoadErrors;
}

namespace engine::ads {

// How the stand-in SDK behaves, since no ad network answers here. Read from a JSON file
// ("fillRate", "latencySeconds", "loadError", "failToOpen", "adSeconds", "seed") and then from the
// environment (STEADY_ADS_FILL_RATE, STEADY_ADS_LATENCY, STEADY_ADS_LOAD_ERROR,
// STEADY_ADS_FAIL_TO_OPEN, STEADY_ADS_AD_SECONDS, STEADY_ADS_SEED), which wins.
struct SdkSettings {
    double fillRate = 1.0;        // chance that a load returns an ad, 0..1
    double latencySeconds = 0.5;  // from a load or show call to its first callback
    int loadError = 0;            // an error code every load fails with; 0 for none
    bool failToOpen = false;      // every show fails to open
    double adSeconds = 5.0;       // how long a full-screen ad plays before it can be closed
    std::uint32_t seed = 1;       // the fill draws

    // `path` inside the data folder `dataDir`. Nothing when the file has an error; the errors name
    // the file and the field.
    static std::optional<SdkSettings> fromFile(const std::filesystem::path& dataDir, const std::string& path,
                                               LoadErrors& errors);
    // `base` with the environment's values over it; a bad value is an error naming the variable.
    static std::optional<SdkSettings> withEnvironment(SdkSettings base, LoadErrors& errors);
};

}  // namespace engine::ads
